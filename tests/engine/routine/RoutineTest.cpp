/*
 * Starts coroutines on a component, steps the world a known number of frames, and compares the
 * notes they leave with exact lists. A note carries the frame count at which its step ran, so the
 * lists pin down both the order and the timing of resumption. The waits are worked out at 60
 * frames to the second, and steps that run before the first frame are noted at frame 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs scripted routines and notes the frame at which each step happens.
class Runner : public engine::Component {
public:
    std::vector<std::string> notes;
    bool flag = false;
    engine::RoutineHandle handle;

    void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(engine().time.frameCount)); }

    engine::Routine Frames()
    {
        Note("begin");
        co_await engine::NextFrame{};
        Note("next");
        co_await engine::NextFrame{};
        Note("end");
    }
    engine::Routine GameWait(double seconds)
    {
        co_await engine::WaitForSeconds{seconds};
        Note("game");
    }
    engine::Routine RealWait(double seconds)
    {
        co_await engine::WaitForSecondsRealtime{seconds};
        Note("real");
    }
    engine::Routine Until()
    {
        // The condition reads the live member through `this`, so a change made by the test between
        // frames is seen at the next check.
        co_await engine::WaitUntil{[this] { return flag; }};
        Note("until");
    }
    engine::Routine Child()
    {
        Note("child");
        co_await engine::NextFrame{};
        Note("child-done");
    }
    engine::Routine Parent()
    {
        co_await Child();
        Note("parent");
    }
    engine::Routine StopsItself()
    {
        Note("before");
        // This routine is among those stopped, yet the call returns and the body runs on to its
        // next co_await, where it is suspended for good.
        StopAllRoutines();
        co_await engine::NextFrame{};
        Note("after");  // never reached
    }
};

struct Routines : ::testing::Test {
    TestWorld world;
    // The order of these members matters: the object needs the world, and the runner needs the
    // object.
    engine::GameObject& object = world.engine.CreateGameObject("R");
    Runner& runner = object.AddComponent<Runner>();
};

}  // namespace

TEST_F(Routines, StartRunsAtOnceAndNextFrameResumesOnTheFollowingFrames)
{
    world.Frames(1);  // frame 1
    runner.StartRoutine(runner.Frames());
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"begin@1"}));
    world.Frames(3);
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"begin@1", "next@2", "end@3"}));
    EXPECT_EQ(world.engine.routines.runningCount(), 0);
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot)
{
    world.engine.time.timeScale = 0.5f;
    runner.StartRoutine(runner.GameWait(1.0));
    runner.StartRoutine(runner.RealWait(1.0));
    world.Frames(60);
    // Sixty frames are one real second. At scale 0.5 the game clock has gained only 0.5 s by then,
    // so the game wait needs sixty more and ends at frame 120.
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"real@60"}));
    world.Frames(60);
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"real@60", "game@120"}));

    runner.notes.clear();
    world.engine.time.timeScale = 0.0f;  // a paused game never ends a game-time wait
    runner.StartRoutine(runner.GameWait(0.1));
    world.Frames(30);
    EXPECT_TRUE(runner.notes.empty());
}

TEST_F(Routines, WaitUntilIsCheckedOncePerFrame)
{
    runner.StartRoutine(runner.Until());
    world.Frames(5);
    EXPECT_TRUE(runner.notes.empty());
    // Set after frame 5 has run, so the first check that can see it is in frame 6.
    runner.flag = true;
    world.Frames(1);
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"until@6"}));
}

TEST_F(Routines, AnAwaitedRoutineRunsInsideItsCaller)
{
    runner.StartRoutine(runner.Parent());
    world.Frames(2);
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"child@0", "child-done@1", "parent@1"}));
}

TEST_F(Routines, StoppingAndDeactivatingEndRoutinesButDisablingDoesNot)
{
    engine::RoutineHandle handle = runner.StartRoutine(runner.GameWait(0.1));
    runner.StopRoutine(handle);
    // A wait of 0.1 s takes about 6 frames, so within 10 a routine still running would have left
    // its note.
    world.Frames(10);
    EXPECT_TRUE(runner.notes.empty());

    runner.StartRoutine(runner.GameWait(0.1));
    runner.setEnabled(false);
    world.Frames(10);
    EXPECT_EQ(runner.notes.size(), 1u);

    runner.notes.clear();
    runner.setEnabled(true);
    runner.StartRoutine(runner.GameWait(0.1));
    object.SetActive(false);
    // Switching the object back on does not revive what the deactivation ended.
    object.SetActive(true);
    world.Frames(10);
    EXPECT_TRUE(runner.notes.empty());
}

TEST_F(Routines, ARoutineMayStopItselfAndDestroyingTheOwnerEndsItsRoutines)
{
    runner.StartRoutine(runner.StopsItself());
    world.Frames(3);
    EXPECT_EQ(runner.notes, (std::vector<std::string>{"before@0"}));

    runner.StartRoutine(runner.Frames());
    world.engine.Destroy(object);
    world.Frames(3);
    EXPECT_EQ(world.engine.routines.runningCount(), 0);
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine)
{
    object.SetActive(false);
    // The returned handle tests false and even "begin" is absent: the body never ran up to its
    // first wait.
    EXPECT_FALSE(runner.StartRoutine(runner.Frames()));
    EXPECT_TRUE(runner.notes.empty());
    EXPECT_EQ(world.log->lines.size(), 1u);
}
