/*
 * Checks how competing requests on the game's speed combine into one time scale and one physics
 * step. Objects of a small test world ask the time control for slow motion, a pause or a lift,
 * each as a holder of its own, while SetSpeed gives the speed underneath them. The tests then read
 * the engine's Time and count the FixedUpdate calls that a probe has noted over simulated frames.
 * They also cover requests that are refused and holders destroyed before they let go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

namespace {

// A world with three would-be holders and a probe that counts physics steps.
struct SpeedWorld {
    TestWorld world;
    // The references below are bound in declaration order, so world has to stay the first member.
    engine::TimeControl& control = world.engine.timeControl;
    engine::GameObject& prey = world.engine.CreateGameObject("Prey");
    engine::GameObject& crow = world.engine.CreateGameObject("Crow");
    engine::GameObject& window = world.engine.CreateGameObject("Window");
    engine::GameObject& rating = world.engine.CreateGameObject("Rating");
    Probe& probe = world.engine.CreateGameObject("Stepper").AddComponent<Probe>();

    // Physics steps in one second of real time, in frames of 1/60 s.
    int StepsPerRealSecond()
    {
        // The journal keeps growing, so only the difference counts the steps of these 60 frames.
        const int before = probe.journal->Count("Stepper.FixedUpdate");
        world.Frames(60);
        return probe.journal->Count("Stepper.FixedUpdate") - before;
    }
};

struct SpeedCase {
    const char* name;
    std::function<void(SpeedWorld&)> hold;
    float scale;
    int stepsPerRealSecond;
};

}  // namespace

TEST(TimeControl, TheStrongestHoldDecidesTheScaleAndOnlySlowMotionShortensThePhysicsStep)
{
    // The expected steps are the scale divided by the physics step. At speed 0.5 the step stays
    // 0.02 s, giving 25; slow motion at 0.3 shortens it to 0.006 s and keeps 50, so physics stays
    // as fine as at full speed; at 1.5 it is 75. A lift outranks a pause, a pause outranks slow
    // motion, and slow motion replaces the set speed.
    const SpeedCase cases[] = {
        {"nothing held", [](SpeedWorld&) {}, 1.0f, 50},
        {"a slower speed keeps the normal step", [](SpeedWorld& w) { w.control.SetSpeed(0.5f); }, 0.5f, 25},
        {"slow motion", [](SpeedWorld& w) { w.control.SlowDown(w.prey, 0.3f); }, 0.3f, 50},
        {"the slowest of two holders",
         [](SpeedWorld& w) {
             w.control.SlowDown(w.crow, 0.5f);
             w.control.SlowDown(w.prey, 0.3f);
         },
         0.3f, 50},
        {"slow motion over a stopped speed",
         [](SpeedWorld& w) {
             w.control.SetSpeed(0.0f);
             w.control.SlowDown(w.prey, 0.3f);
         },
         0.3f, 50},
        {"a pause over slow motion",
         [](SpeedWorld& w) {
             w.control.SlowDown(w.prey, 0.3f);
             w.control.Pause(w.window);
         },
         0.0f, 0},
        {"a lift over slow motion",
         [](SpeedWorld& w) {
             w.control.SlowDown(w.prey, 0.3f);
             w.control.Lift(w.rating);
         },
         1.0f, 50},
        {"a lift over a pause",
         [](SpeedWorld& w) {
             w.control.Pause(w.window);
             w.control.Lift(w.rating);
         },
         1.0f, 50},
        {"a lift leaves a faster speed alone",
         [](SpeedWorld& w) {
             w.control.SetSpeed(1.5f);
             w.control.Lift(w.rating);
         },
         1.5f, 75},
    };
    for (const SpeedCase& c : cases) {
        SpeedWorld w;
        c.hold(w);
        EXPECT_FLOAT_EQ(w.world.engine.time.timeScale, c.scale) << c.name;
        // Adding up frames of 1/60 s can put a step just before or after the end of the second,
        // hence the tolerance of 1.
        EXPECT_NEAR(w.StepsPerRealSecond(), c.stepsPerRealSecond, 1) << c.name;
    }
}

TEST(TimeControl, HoldsAreKeptPerHolderWhateverOrderTheyComeAndGoIn)
{
    SpeedWorld w;
    const engine::Time& time = w.world.engine.time;
    w.control.SlowDown(w.prey, 0.3f);
    w.control.Pause(w.window);
    for (int frame = 0; frame < 30; ++frame) {
        w.control.SlowDown(w.prey, 0.3f);  // a prey in range asks every frame
        w.world.Frames(1);
    }
    EXPECT_EQ(time.timeScale, 0.0f) << "slow motion asked for every frame does not undo a pause";
    w.control.Release(w.crow);  // never held: changes nothing
    // Prey has asked 31 times by now and lets go once. That must be enough, or the scale would go
    // to 0.3 and not to 1 when the pause ends.
    w.control.Release(w.prey);
    EXPECT_EQ(time.timeScale, 0.0f);
    w.control.Release(w.window);
    EXPECT_EQ(time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);

    w.control.SlowDown(w.prey, 0.3f);
    w.world.engine.DestroyImmediate(w.prey);  // gone without letting go
    // The speed was 1 already, so a hold left behind by the destroyed prey would show up as 0.3.
    w.control.SetSpeed(1.0f);
    EXPECT_EQ(time.timeScale, 1.0f) << "a holder that is gone holds nothing";
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);
    EXPECT_TRUE(w.world.log->lines.empty());
}

TEST(TimeControl, ASpeedOrSlowMotionOutOfRangeIsRefusedWithOneLine)
{
    struct Refused {
        std::function<void(SpeedWorld&)> ask;
        std::string line;
    };
    // NaN compares false with every number, so a check written as speed < 0 would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Refused cases[] = {
        {[](SpeedWorld& w) { w.control.SetSpeed(-1.0f); },
         "time scale -1 refused: the game's speed is a number from 0 up; it stays 0.5"},
        {[nan](SpeedWorld& w) { w.control.SetSpeed(nan); },
         "time scale nan refused: the game's speed is a number from 0 up; it stays 0.5"},
        {[](SpeedWorld& w) { w.control.SlowDown(w.prey, 0.0f); },
         "slow motion at time scale 0 refused: it slows the game to above 0, at most 1"},
        {[](SpeedWorld& w) { w.control.SlowDown(w.prey, 2.0f); },
         "slow motion at time scale 2 refused: it slows the game to above 0, at most 1"},
    };
    for (const Refused& c : cases) {
        SpeedWorld w;
        // Differs from the normal 1, so a refused request that reset the speed would be noticed.
        w.control.SetSpeed(0.5f);
        c.ask(w);
        ASSERT_EQ(w.world.log->lines.size(), 1u) << c.line;
        EXPECT_EQ(w.world.log->lines[0].text, c.line);
        EXPECT_EQ(w.world.engine.time.timeScale, 0.5f) << c.line;
        EXPECT_FLOAT_EQ(w.world.engine.time.fixedDeltaTime, 0.02f) << c.line;
        EXPECT_FALSE(w.control.Holds(w.prey)) << c.line;
    }
}

TEST(TimeControl, TheSlowestSlowMotionHoldNamesItsHolderUnderAPauseAndUntilItIsGone)
{
    SpeedWorld w;
    EXPECT_EQ(w.control.SlowMotionHolder(), nullptr);
    EXPECT_EQ(w.control.slowMotionScale(), 1.0f);
    w.control.SlowDown(w.crow, 0.5f);
    w.control.SlowDown(w.prey, 0.3f);
    w.control.Pause(w.window);
    EXPECT_EQ(w.control.SlowMotionHolder(), &w.prey) << "the slowest, whatever a pause does to the speed";
    EXPECT_FLOAT_EQ(w.control.slowMotionScale(), 0.3f);
    w.world.engine.DestroyImmediate(w.prey);  // gone without letting go
    // The crow's hold was there all the time, so it takes over without asking again.
    EXPECT_EQ(w.control.SlowMotionHolder(), &w.crow);
    EXPECT_FLOAT_EQ(w.control.slowMotionScale(), 0.5f);
    w.control.Release(w.crow);
    EXPECT_EQ(w.control.SlowMotionHolder(), nullptr);
    EXPECT_EQ(w.control.slowMotionScale(), 1.0f);
}
