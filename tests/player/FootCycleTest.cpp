/*
 * Pushes a bird along the ground and samples the local height of its two feet after each frame, to
 * check that they lift alternately when walking and stay at rest when standing or flying. Walk
 * reduces a run of frames to the peak lift of each foot and whether both were ever up together,
 * and the tests compare those summaries. The rest height of 0.06 in the scene is also the zero
 * that Walk measures from, so the two must change together.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Animator.h"
#include "player/FootCycle.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// A bird's animator with two foot objects below it; the test moves the bird by hand.
class FootCycleTest : public ::testing::Test {
protected:
    PlayerWorld world;
    engine::Transform* bird = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(world.Load("Feet", R"({"objects": [
          {"name": "Bird", "components": [{"type": "Animator", "fields": {"controller": "Bird"}}],
           "children": [{"name": "Model", "components": [{"type": "FootCycle", "fields": {"Lift": 0.2}}],
            "children": [{"name": "FootL", "transform": {"position": [-0.12, 0.06, 0.05]}},
                         {"name": "FootR", "transform": {"position": [0.12, 0.06, 0.05]}}]}]}
        ]})")) << world.lastError;
        bird = &world.Find("/Bird")->transform();
        left = &world.Find("/Bird/Model/FootL")->transform();
        right = &world.Find("/Bird/Model/FootR")->transform();
        // Lets the components start while the bird stands still, before a test moves it.
        world.Frames(1);
    }

    struct Seen {
        float highestLeft = 0.0f;
        float highestRight = 0.0f;
        bool bothUp = false;
    };
    // Each call starts a fresh Seen, so peaks from an earlier walk don't carry over into the next
    // one.
    Seen Walk(float speed, int frames)
    {
        Seen seen;
        for (int i = 0; i < frames; ++i) {
            bird->Translate(Vector3(0, 0, speed / 60.0f));
            world.Frames(1);
            const float l = left->localPosition->y - 0.06f;
            const float r = right->localPosition->y - 0.06f;
            seen.highestLeft = std::max(seen.highestLeft, l);
            seen.highestRight = std::max(seen.highestRight, r);
            // The margin keeps rounding in the subtraction from counting as a lifted foot.
            seen.bothUp = seen.bothUp || (l > 1e-4f && r > 1e-4f);
        }
        return seen;
    }
};

TEST_F(FootCycleTest, WalkingLiftsTheFeetInTurnAndStandingSetsThemDown)
{
    // 2 m in two and a half strides is 0.8 m a stride, or 24 frames at 1/30 m each. The samples
    // may miss the exact top of the lift, hence the tolerance of 0.01 below.
    const Seen walking = Walk(2.0f, 60);  // 2 m: two and a half strides
    EXPECT_NEAR(0.2f, walking.highestLeft, 0.01f);
    EXPECT_NEAR(0.2f, walking.highestRight, 0.01f);
    EXPECT_FALSE(walking.bothUp);

    // The peaks cover all five frames, so the feet must be down by the first frame without
    // movement, not just by the last.
    const Seen standing = Walk(0.0f, 5);
    EXPECT_FLOAT_EQ(0.0f, standing.highestLeft);
    EXPECT_FLOAT_EQ(0.0f, standing.highestRight);
    EXPECT_FLOAT_EQ(-0.12f, left->localPosition->x);
}

TEST_F(FootCycleTest, InTheAirTheFeetStayWhereTheyRest)
{
    world.Find("/Bird")->GetComponent<engine::Animator>()->SetBool("IsFlying", true);
    // Half a second for the flying state to take hold before the lift is measured.
    world.Frames(30);
    // 20 m of travel would be many strides on the ground, so flat feet here show that the flag,
    // not a lack of movement, holds them.
    const Seen flying = Walk(20.0f, 60);
    EXPECT_FLOAT_EQ(0.0f, flying.highestLeft);
    EXPECT_FLOAT_EQ(0.0f, flying.highestRight);
}

}  // namespace
