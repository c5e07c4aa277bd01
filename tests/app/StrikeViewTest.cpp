// A strike as the player sees it, headless from a first launch with the level's own script: while
// the game runs slowed the picture's strike look is full, and the prey (the rabbit of level 0, the
// crows of level 3) is inside the view and clear of the bird rather than behind it; once the game
// runs again the look is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/app/QuillmossRun.h"
#include "tests/app/WatchFrames.h"

namespace {

using engine::Vec3;
using engine::Vector3;

constexpr float kDegrees = 57.2957795f;
const std::string kCamera = "/Main Camera";
const std::string kLens = "/Main Camera:Camera.fieldOfView";
const std::string kWeight = "/Strike:StrikeLook.weight";

struct Strike {
    const char* script;
    std::vector<std::string> preys;
};

void PrintTo(const Strike& c, std::ostream* out)
{
    *out << c.script;
}

struct StrikeView : QuillmossRun, ::testing::WithParamInterface<Strike> {};

TEST_P(StrikeView, WhileTheGameRunsSlowedThePreyIsInViewBesideTheBirdUnderTheStrikeLook)
{
    const Strike c = GetParam();
    std::vector<std::string> watches = {kCamera, kLens, kWeight, "/Player"};
    watches.insert(watches.end(), c.preys.begin(), c.preys.end());
    const Result run = Run("--headless --seed 1 --script " + std::string(QM_CONTENT) + "/scripts/" + c.script +
                           WatchArguments(watches));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::map<long, WatchFrame> frames = ReadWatchFrames(run.output, watches);

    int slowed = 0;
    long firstSlowed = 0;
    long lastSlowed = 0;
    for (const auto& [frame, seen] : frames) {
        const auto weight = seen.find(kWeight);
        if (weight == seen.end() || weight->second[0] == "missing" || std::stof(weight->second[0]) < 0.9f)
            continue;
        const Vector3 bird = WatchedPosition(seen.at("/Player"));
        // The prey that holds the game slowed: a live one within striking range (2 m).
        const std::string* prey = nullptr;
        for (const std::string& p : c.preys) {
            if (WatchedLive(seen.at(p)) && Vec3::Magnitude(WatchedPosition(seen.at(p)) - bird) < 2.0f)
                prey = &p;
        }
        if (!prey)
            continue;  // the look eases out after a kill
        ++slowed;
        firstSlowed = firstSlowed ? firstSlowed : frame;
        lastSlowed = frame;
        const std::vector<std::string>& camera = seen.at(kCamera);
        const Vector3 eye = WatchedPosition(camera);
        const engine::Quaternion view = WatchedRotation(camera);
        const float lens = std::stof(seen.at(kLens)[0]);
        const Vector3 toPrey = engine::Quat::Inverse(view) * (WatchedPosition(seen.at(*prey)) + Vector3(0, 0.2f, 0) - eye);
        const Vector3 toBird = engine::Quat::Inverse(view) * (bird + Vector3(0, 0.6f, 0) - eye);
        const float across = std::atan(std::tan(lens * 0.5f / kDegrees) * 16.0f / 9.0f) * kDegrees;
        ASSERT_GT(toPrey.z, 0.0f) << "frame " << frame << ": " << *prey << " behind the camera";
        EXPECT_LT(std::abs(std::atan2(toPrey.x, toPrey.z)) * kDegrees, across * 0.9f) << "frame " << frame << ": " << *prey;
        EXPECT_LT(std::abs(std::atan2(toPrey.y, toPrey.z)) * kDegrees, lens * 0.5f * 0.9f) << "frame " << frame << ": " << *prey;
        const float apart = std::acos(std::clamp(Vec3::Dot(Vec3::Normalized(toPrey), Vec3::Normalized(toBird)), -1.0f, 1.0f)) * kDegrees;
        // The bird's half height is about 8 degrees from the strike's shot.
        EXPECT_GT(apart, 10.0f) << "frame " << frame << ": " << *prey << " is behind the bird";
    }
    EXPECT_GT(slowed, 60) << "a second of frames or more in striking range under the full look";
    // Before the first strike and a second of real time after the last, the picture is plain.
    auto weightAt = [&](long frame) { return std::stof(frames.at(frame).at(kWeight)[0]); };
    ASSERT_GT(firstSlowed, 120);
    EXPECT_LT(weightAt(firstSlowed - 120), 0.01f);
    const long after = frames.rbegin()->first;
    EXPECT_GT(after, lastSlowed + 60);
    EXPECT_LT(weightAt(after), 0.05f) << "the look eases out when the game runs again";
}

INSTANTIATE_TEST_SUITE_P(Levels, StrikeView,
                         ::testing::Values(Strike{"level0-hunt-the-rabbit.jsonl", {"/Level0/Rabbit"}},
                                           Strike{"level3-strike-the-crows.jsonl",
                                                  {"/Level3/Crows/Crow0", "/Level3/Crows/Crow1", "/Level3/Crows/Crow2"}}));

}  // namespace
