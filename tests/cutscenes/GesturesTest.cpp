// A character's parts move with its actions: while a state plays, its gestures turn the parts
// (raised and swinging), and when the action stops they ease back to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cutscenes/CharacterGestures.h"
#include "tests/cutscenes/StoryWorld.h"

namespace {

// A guide whose arm (resting 10 degrees out) rises 150 degrees and swings 20 either way 1.5 times a
// second while it waves, and whose head turns slowly while it idles (its default action).
class GestureWorld : public StoryWorld {
public:
    GestureWorld()
    {
        EXPECT_TRUE(LoadStory(R"(, {"name": "Guide", "components": [
             {"type": "Animator", "fields": {"controller": "Character"}},
             {"type": "Kest::HumanoidBehavior", "fields": {"CharacterName": "Guide", "DefaultAction": {"ref": "/Guide/Idle"}}},
             {"type": "CharacterGestures", "fields": {"Gestures": [
                {"State": "Wave", "Part": {"ref": "/Guide/Arm"}, "Pose": [0, 0, 150], "Swing": [0, 0, 20], "Rate": 1.5},
                {"State": "Idle", "Part": {"ref": "/Guide/Head"}, "Swing": [0, 30, 0], "Rate": 0.25}]}}],
           "children": [
             {"name": "Arm", "transform": {"position": [0.3, 1.4, 0], "rotation": [0, 0, 10]}},
             {"name": "Head", "transform": {"position": [0, 1.6, 0]}},
             {"name": "Idle", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Idle", "Behavior": {"ref": "/Guide"}}}]},
             {"name": "Wave", "components": [{"type": "Kest::ActionTrigger", "fields": {"ActionToPerform": "Wave", "Behavior": {"ref": "/Guide"}}}]}]})"))
            << lastError;
        Frames(1);
    }
    // The arm's turn out from its parent's up, degrees (its local z angle in -180..180).
    float Arm() const
    {
        const float z = Find("/Guide/Arm")->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    float HeadTurn() const
    {
        const float y = Find("/Guide/Head")->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
    // The least and most of `read` over `seconds` of frames.
    template <class Read>
    std::pair<float, float> Range(Read read, double seconds)
    {
        float low = read();
        float high = low;
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            Frames(1);
            low = std::min(low, read());
            high = std::max(high, read());
        }
        return {low, high};
    }
};

TEST(Gestures, AnActionRaisesAndSwingsItsPartsWhileItPlaysAndTheyComeBackToRestAfter)
{
    GestureWorld world;
    const auto idle = world.Range([&] { return world.HeadTurn(); }, 4.0);
    EXPECT_GT(idle.second - idle.first, 30.0f) << "the idle turns the head one way and the other";
    EXPECT_NEAR(world.Arm(), 10.0f, 0.5f) << "the arm rests while the guide idles";

    world.Get<Kest::ActionTrigger>("/Guide/Wave").SetAction();
    world.Frames(60);
    const auto wave = world.Range([&] { return world.Arm(); }, 1.0);
    EXPECT_GT(wave.first, 120.0f) << "raised";
    EXPECT_LT(wave.second, 185.0f);
    EXPECT_GT(wave.second - wave.first, 20.0f) << "and waving: frames apart differ";

    world.Get<Kest::ActionTrigger>("/Guide/Wave").StopAction();
    const float lowered = world.Arm();
    world.Frames(3);
    EXPECT_GT(world.Arm(), lowered - 60.0f) << "it eases down, not at once";
    world.Frames(90);
    EXPECT_NEAR(world.Arm(), 10.0f, 1.0f) << "back at rest once no state moves it";
}

}  // namespace
