// The bird as the player sees it for nearly all of play: from behind, at cruise, in the window.
// Three pictures of the same scripted moment (the same seed and script draw the same frames): the
// whole bird, no bird, and the bird's body alone; what differs from the birdless picture is the
// bird. Its wings must show a span at least three times the width of its body, not edge-on lines.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/render/Picture.h"
#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

// Take off, climb with the camera low for a moment, bring the camera back level and cruise.
constexpr const char* kCruise = R"({"at": 0.3, "press": "Jump"}
{"at": 0.5, "key": "E"}
{"at": 0.6, "axis": "Vertical", "value": 1}
{"at": 0.7, "look": [0, -1]}
{"at": 1.2, "look": [0, 0]}
{"at": 4.0, "look": [0, 1]}
{"at": 4.5, "look": [0, 0]}
)";

class BirdFromBehind : public WindowShots<> {
protected:
    void SetUp() override
    {
        WindowShots<>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fs::create_directories(folder_ / "data");
        std::ofstream(folder_ / "cruise.jsonl") << kCruise;
    }

    // The Playground at 7 s of the cruise, without shadows (a shadow would differ too), with only
    // the bird's parts named in `keep` drawn (all of them when `keep` is "all").
    Picture Cruise(const std::string& name, const std::string& keep)
    {
        const fs::path content = folder_ / name;
        LinkContentButScenes(content);
        nlohmann::json scene;
        std::ifstream(fs::path(QM_CONTENT) / "scenes" / "Playground.scene.json") >> scene;
        for (auto& object : scene["objects"]) {
            if (object.value("name", "") == "Sun")
                object["components"][0]["fields"]["shadows"] = false;
            if (object.value("name", "") == "Player" && keep != "all")
                KeepMeshes(object, keep);
        }
        std::ofstream(content / "scenes" / "Playground.scene.json") << scene.dump();
        return ShotOfRun(folder_ / "data", "--content " + content.string() + " --scene Playground --script " +
                                               (folder_ / "cruise.jsonl").string() + " --seconds 7",
                         folder_ / (name + ".png"));
    }

    // Removes the meshes of every object of `object`'s tree not named `keep`.
    static void KeepMeshes(nlohmann::json& object, const std::string& keep)
    {
        if (object.contains("components") && object.value("name", "") != keep) {
            auto& components = object["components"];
            for (auto it = components.begin(); it != components.end();)
                it = it->value("type", "") == "MeshRenderer" ? components.erase(it) : it + 1;
        }
        if (object.contains("children")) {
            for (auto& child : object["children"])
                KeepMeshes(child, keep);
        }
    }
};

struct Extent {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int widestRow = 0;  // pixels
    int Width() const { return right >= left ? right - left + 1 : 0; }
};

// The largest connected patch of pixels where `picture` differs from `background` (a stray pixel
// the rasteriser drew a shade apart elsewhere is no part of the bird): its bounds and widest row.
Extent Differing(const Picture& picture, const Picture& background)
{
    constexpr double kThreshold = 24.0;
    const int w = picture.width;
    const int h = picture.height;
    std::vector<int> patch(static_cast<std::size_t>(w) * h, -1);  // -1 same, -2 differs, else patch id
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb a = picture.At(x, y);
            const Rgb b = background.At(x, y);
            if (std::abs(a.r - b.r) > kThreshold || std::abs(a.g - b.g) > kThreshold || std::abs(a.b - b.b) > kThreshold)
                patch[static_cast<std::size_t>(y) * w + x] = -2;
        }
    }
    std::vector<int> sizes;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (patch[static_cast<std::size_t>(start)] != -2)
            continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        stack.assign(1, start);
        patch[static_cast<std::size_t>(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++sizes.back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % w + dx;
                    const int y = at / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h || patch[static_cast<std::size_t>(y) * w + x] != -2)
                        continue;
                    patch[static_cast<std::size_t>(y) * w + x] = id;
                    stack.push_back(y * w + x);
                }
            }
        }
    }
    Extent e;
    if (sizes.empty())
        return e;
    const int largest = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if (patch[static_cast<std::size_t>(y) * w + x] != largest)
                continue;
            first = first < 0 ? x : first;
            last = x;
        }
        if (first < 0)
            continue;
        e.left = std::min(e.left, first);
        e.right = std::max(e.right, last);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        e.widestRow = std::max(e.widestRow, last - first + 1);
    }
    return e;
}

TEST_F(BirdFromBehind, AtCruiseTheWingsSpanThreeTimesTheBodysWidth)
{
    const Picture bird = Cruise("whole", "all");
    const Picture none = Cruise("none", "");
    const Picture body = Cruise("body", "Body");
    const Extent whole = Differing(bird, none);
    const Extent alone = Differing(body, none);
    ASSERT_GT(whole.Width(), 0) << "no bird in the picture";
    ASSERT_GT(alone.widestRow, 0) << "no body in the picture";
    std::printf("flight: bird from behind at cruise: span %d px, body %d px, %d to %d down the picture\n",
                whole.Width(), alone.widestRow, whole.top, whole.bottom);
    EXPECT_GE(whole.Width(), 3 * alone.widestRow);
    // In the lower middle of the view, below the level aim, where the player looks past it.
    const double middle = 0.5 * (whole.left + whole.right) / bird.width;
    EXPECT_NEAR(0.5, middle, 0.1);
    EXPECT_GT(whole.top, bird.height / 2);
    EXPECT_LT(whole.bottom, bird.height);
    EXPECT_GT(whole.bottom - whole.top, 8) << "the wings show their breadth, not an edge-on line";
}

}  // namespace
