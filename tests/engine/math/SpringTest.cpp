#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Spring.h"

namespace engine {
namespace {

// Follows a jump of the target from 0 to 1 for `seconds` in steps of `dt`.
Spring AfterJump(float timeConstant, float seconds, float dt)
{
    Spring spring;
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i)
        spring.Step(1.0f, timeConstant, dt);
    return spring;
}

TEST(Spring, AJumpEasesInWithoutOvershootAtTheSamePaceAtAnyFrameRate)
{
    // x(t) = 1 - (1 + t / tau) e^(-t / tau).
    struct Case {
        float seconds;
        float expected;
    };
    for (const Case& c : {Case{0.2f, 0.2642f}, Case{0.6f, 0.8009f}, Case{1.0f, 0.9596f}}) {
        for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f, 0.02f}) {
            SCOPED_TRACE(::testing::Message() << c.seconds << " s in steps of " << dt);
            EXPECT_NEAR(c.expected, AfterJump(0.2f, c.seconds, dt).value, 1e-3f);
        }
    }
    Spring spring;
    float highest = 0.0f;
    for (int i = 0; i < 600; ++i)
        highest = std::fmax(highest, spring.Step(1.0f, 0.2f, 1.0f / 60.0f));
    EXPECT_LE(highest, 1.0f) << "no overshoot";
    EXPECT_NEAR(1.0f, highest, 1e-4f);
}

TEST(Spring, NoTimeConstantFollowsAtOnceAndNoTimeStandsStill)
{
    Spring spring;
    spring.Step(5.0f, 0.0f, 1.0f / 60.0f);
    EXPECT_EQ(5.0f, spring.value);
    EXPECT_EQ(0.0f, spring.velocity);
    spring.Step(9.0f, 0.3f, 0.0f);
    EXPECT_EQ(5.0f, spring.value) << "a paused frame";
    spring.Step(9.0f, 0.3f, 10.0f);
    EXPECT_NEAR(9.0f, spring.value, 1e-3f) << "a long frame lands, it does not explode";
}

TEST(Spring, AMovingTargetIsTrailedByTwiceTheTimeConstantsWorth)
{
    // A target moving at 72 per second: after it settles, the spring runs 2 tau x 72 behind (give
    // or take the frame's own step, since the target moves in steps).
    Spring spring;
    float target = 0.0f;
    for (int i = 0; i < 300; ++i) {
        target += 72.0f / 60.0f;
        spring.Step(target, 0.2f, 1.0f / 60.0f);
    }
    EXPECT_NEAR(2.0f * 0.2f * 72.0f, target - spring.value, 72.0f / 60.0f);
    EXPECT_NEAR(72.0f, spring.velocity, 0.05f);
}

}  // namespace
}  // namespace engine
