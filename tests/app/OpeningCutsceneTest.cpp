// Level 0's opening cutscene as the player sees it, headless from a first launch through the
// briefing: it starts close on the bird and keeps the bird in the picture through its whole glide,
// the camera following it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "tests/app/QuillmossRun.h"
#include "tests/app/WatchFrames.h"

namespace {

using engine::Vec3;
using engine::Vector3;

constexpr float kDegrees = 57.2957795f;
const std::string kCamera = "/Main Camera";
const std::string kLens = "/Main Camera:Camera.fieldOfView";
// Where the shots aim on the bird; the cutscene takes the bird's model to the scene's root.
const std::string kBird = "/Model/CutsceneSight";

struct OpeningCutscene : QuillmossRun {};

TEST_F(OpeningCutscene, TheOpeningStartsCloseOnTheBirdAndKeepsItInThePictureThroughItsGlide)
{
    const std::string script = Write("opening.jsonl", R"({"at": 11.0, "click": "/Canvas/MainMenu/Play"}
{"at": 12.0, "click": "/Canvas/LevelSelection/Levels/Level0"}
{"at": 15.38, "click": "/HUD/Dialogue/Continue"}
{"at": 15.88, "click": "/HUD/Dialogue/Continue"}
{"at": 16.38, "click": "/HUD/Dialogue/Continue"}
{"at": 28.0, "quit": true}
)");
    const std::vector<std::string> watches = {kCamera, kLens, kBird};
    const Result run = Run("--headless --seed 1 --script " + script + WatchArguments(watches));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::map<long, WatchFrame> frames = ReadWatchFrames(run.output, watches);

    long first = 0;
    int shown = 0;
    float path = 0.0f;
    Vector3 last(0.0f);
    for (const auto& [frame, seen] : frames) {
        if (!WatchedLive(seen.at(kBird)))
            continue;  // the cutscene plays while the model is out at the root
        first = first ? first : frame;
        const Vector3 bird = WatchedPosition(seen.at(kBird));
        const Vector3 eye = WatchedPosition(seen.at(kCamera));
        const float lens = std::stof(seen.at(kLens)[0]);
        const Vector3 toBird = engine::Quat::Inverse(WatchedRotation(seen.at(kCamera))) * (bird - eye);
        const float across = std::atan(std::tan(lens * 0.5f / kDegrees) * 16.0f / 9.0f) * kDegrees;
        ASSERT_GT(toBird.z, 0.0f) << "frame " << frame << ": the bird is behind the camera";
        EXPECT_LT(std::abs(std::atan2(toBird.x, toBird.z)) * kDegrees, across * 0.75f) << "frame " << frame;
        EXPECT_LT(std::abs(std::atan2(toBird.y, toBird.z)) * kDegrees, lens * 0.5f * 0.75f) << "frame " << frame;
        if (frame < first + 60) {
            // The bird (about 1.1 m tall) fills a third of the picture's height or more.
            const float share = 1.1f / (2.0f * Vec3::Magnitude(bird - eye) * std::tan(lens * 0.5f / kDegrees));
            EXPECT_GT(share, 0.33f) << "frame " << frame << ": its first second is close on the bird";
        }
        EXPECT_LT(Vec3::Magnitude(bird - eye), 8.0f) << "frame " << frame << ": the camera keeps up with it";
        if (shown++)
            path += Vec3::Magnitude(bird - last);
        last = bird;
    }
    EXPECT_GT(shown, 9 * 60) << "the cutscene's frames";
    EXPECT_GT(path, 25.0f) << "a glide, not a hop";
}

}  // namespace
