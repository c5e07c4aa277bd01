// Level 0's briefing in the window, from the menu: the ranger stands right of the picture's middle,
// beside the dialogue box in its lower left, facing the player with eyes in his face, and waves
// (frames a moment apart differ where he stands, nowhere else); the player's bird, which listens
// behind the camera, is nowhere in the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/render/WindowShots.h"

namespace fs = std::filesystem;

namespace {

class BriefingShots : public WindowShots<> {
protected:
    // The briefing `seconds` into a run that opens level 0 from the menu (its first sentence, the
    // wave, shows from about 4 s on), with `content`.
    Picture Briefing(double seconds, const std::string& content = QM_CONTENT)
    {
        const fs::path script = folder_ / "menu.jsonl";
        std::ofstream(script) << R"({"at": 0.5, "click": "/Canvas/MainMenu/Play"}
{"at": 1.0, "click": "/Canvas/LevelSelection/Levels/Level0"}
)";
        const std::string name = "briefing" + std::to_string(shots_++);
        return ShotOfRun(folder_ / name, "--content " + content + " --scene MainMenu --seconds " + std::to_string(seconds) +
                                             " --script " + script.string(),
                         folder_ / (name + ".png"));
    }

    // The game's content with the player's bird drawn nowhere (its meshes taken off).
    std::string ContentWithoutTheBird()
    {
        const fs::path content = folder_ / "content";
        LinkContentButScenes(content);
        for (const auto& entry : fs::directory_iterator(fs::path(QM_CONTENT) / "scenes"))
            fs::copy_file(entry.path(), content / "scenes" / entry.path().filename());
        nlohmann::json scene;
        std::ifstream(content / "scenes" / "Gameplay.scene.json") >> scene;
        for (auto& object : scene["objects"]) {
            if (object.value("name", "") == "Player")
                StripMeshes(object);
        }
        std::ofstream(content / "scenes" / "Gameplay.scene.json") << scene.dump();
        return content.string();
    }

    int shots_ = 0;
};

bool Coat(const Rgb& c) { return c.g > c.r + 20 && c.g > c.b + 25 && c.g < 150 && c.r < 110; }
bool EyeWhite(const Rgb& c) { return c.r > 195 && c.g > 195 && c.b > 195; }
bool Pupil(const Rgb& c) { return c.r < 55 && c.g < 55 && c.b < 55; }
bool DarkPanel(const Rgb& c) { return c.r < 40 && c.g < 45 && c.b < 40; }

TEST_F(BriefingShots, TheRangerWavesBesideTheBoxWithEyesInHisFaceAndTheBirdOutOfThePicture)
{
    const Picture wave = Briefing(5.5);
    const Picture later = Briefing(5.8);
    // Where the ranger stands, right of the box; the box across the lower left, clear of him.
    EXPECT_GT(wave.Share(0.62, 0.40, 0.80, 0.68, Coat), 0.25) << "his coat, right of the middle";
    EXPECT_GT(wave.Share(0.05, 0.78, 0.45, 0.92, DarkPanel), 0.5) << "the box in the lower left";
    EXPECT_LT(wave.Share(0.05, 0.72, 0.45, 0.95, Coat), 0.01) << "nothing of him behind the box";
    // His face: the whites of his eyes and their pupils.
    EXPECT_GT(wave.Share(0.675, 0.32, 0.725, 0.40, EyeWhite), 0.03) << "the whites of his eyes";
    EXPECT_GT(wave.Share(0.675, 0.32, 0.725, 0.40, Pupil), 0.005) << "his pupils";
    // A third of a second on his arm has moved and the landscape has not.
    EXPECT_GT(later.Differs(wave, 0.60, 0.18, 0.82, 0.72, 24.0), 0.01) << "he waves";
    EXPECT_LT(later.Differs(wave, 0.05, 0.15, 0.40, 0.45, 24.0), 0.001) << "the hills stand still";

    const Picture birdless = Briefing(5.5, ContentWithoutTheBird());
    EXPECT_LT(birdless.Differs(wave, 0.0, 0.0, 1.0, 1.0, 24.0), 0.001) << "no part of the bird in the picture";
}

}  // namespace
