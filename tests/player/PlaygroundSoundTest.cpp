#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "player/CharacterController.h"
#include "tests/player/PlayerWorld.h"
#include "tests/support/RegisteredOnly.h"

namespace {

// The Playground heard through the mixer as the window plays it, one 1/60 s block per frame with
// the listener on the rendering camera. The breeze ambience is silenced so that what is heard comes
// from the bird: its steps, its wings and the wind of its speed.
class PlaygroundSoundTest : public ::testing::Test {
protected:
    PlayerWorld world;
    engine::AudioMixer mixer;
    std::vector<float> block = std::vector<float>(2 * 800);

    void SetUp() override
    {
        std::filesystem::copy(std::filesystem::path(QM_CONTENT) / "sounds", world.folder / "content" / "sounds");
        std::ifstream in(std::filesystem::path(QM_CONTENT) / "scenes" / "Playground.scene.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        KeepRegisteredComponents(world.engine.registry, scene["objects"]);
        ASSERT_TRUE(world.Load("Playground", scene.dump())) << world.lastError;
        world.Find("/Ambience")->GetComponent<engine::AudioSource>()->volume = 0.0f;
        mixer.OpenManual();
    }
    // Runs `frames` frames, mixing each; the loudest block's RMS level.
    float Listen(int frames)
    {
        float loudest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            world.Frames(1);
            mixer.Update(world.engine);
            mixer.Render(block.data(), 800);
            double sum = 0.0;
            for (float v : block)
                sum += static_cast<double>(v) * v;
            loudest = std::max(loudest, static_cast<float>(std::sqrt(sum / static_cast<double>(block.size()))));
        }
        return loudest;
    }
};

TEST_F(PlaygroundSoundTest, StepsWingsAndTheWindOfSpeedAreHeardFromTheCamera)
{
    auto& input = world.engine.input;
    Listen(30);                     // the bird settles on its feet: one step
    EXPECT_LT(Listen(60), 0.002f);  // standing still: nothing to hear

    input.SetAxis("Vertical", 1.0f);
    EXPECT_GT(Listen(120), 0.01f);  // footsteps on the grass

    input.SetAxis("Vertical", 0.0f);
    input.PressButton("Jump");
    world.Frames(10);
    input.PressKey("E");
    const float wings = Listen(120);  // hovering: the wing beats
    EXPECT_GT(wings, 0.01f);

    input.SetAxis("Vertical", 1.0f);
    input.PressButton("Run");  // boost
    Listen(180);
    auto* wind = world.Find("/Player/Wind")->GetComponent<engine::AudioSource>();
    EXPECT_GT(wind->volume, 0.3f);
    EXPECT_GT(Listen(30), 0.05f);  // the rush of air at boost speed
    EXPECT_EQ(0, [&] {
        int errors = 0;
        for (const auto& line : world.log->lines)
            errors += line.level == engine::LogLevel::Error ? 1 : 0;
        return errors;
    }());
}

}  // namespace
