/*
 * Checks how frame time turns into game time and fixed steps. Scaled time drives FixedUpdate and
 * time, while unscaledTime ignores the scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

TEST(Time, FixedStepsFollowScaledTime)
{
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;  // 0.02 s steps in frames of 1/60 s
    };
    // At scale 0.3, 60 frames last 1 s but give 0.3 s of scaled time, and 0.3 / 0.02 = 15 steps;
    // at scale 2, 30 frames already give 50.
    const Case cases[] = {{1.0f, 60, 50}, {0.3f, 60, 15}, {0.0f, 60, 0}, {2.0f, 30, 50}};
    for (const Case& c : cases) {
        TestWorld world;
        auto& probe = world.engine.CreateGameObject("A").AddComponent<Probe>();
        world.engine.time.timeScale = c.timeScale;
        world.Frames(c.frames);
        EXPECT_EQ(probe.journal->Count("A.FixedUpdate"), c.expectedSteps) << "time scale " << c.timeScale;
        EXPECT_NEAR(world.engine.time.time, c.frames / 60.0 * c.timeScale, 1e-6);
        EXPECT_NEAR(world.engine.time.unscaledTime, c.frames / 60.0, 1e-9);
    }
}

TEST(Time, ALongFrameIsClampedToAThirdOfASecond)
{
    TestWorld world;
    world.engine.Frame(2.0);
    EXPECT_FLOAT_EQ(world.engine.time.deltaTime, 1.0f / 3.0f);
    // Only deltaTime is cut; the unscaled value keeps the full 2 s.
    EXPECT_FLOAT_EQ(world.engine.time.unscaledDeltaTime, 2.0f);
    EXPECT_EQ(world.engine.time.frameCount, 1);
}
