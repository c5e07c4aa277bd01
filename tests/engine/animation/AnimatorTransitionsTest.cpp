/*
 * Tests how an animator changes state, by conditions, triggers, exit times, any-state transitions
 * and direct requests. Each test builds a controller, attaches it to the bird, sets parameters or
 * asks for a state, then runs a counted number of 0.125 s frames before looking at the current and
 * next state. Frame counts matter, because parameters and requests take effect in the next
 * evaluation, and time advances before a change of state is made. A state entered without a fade
 * thus ends that frame at its start time.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

#include <functional>

namespace engine::animtest {
namespace {

class AnimatorTransitions : public AnimatorFixture {};

// One condition on a parameter "P": set runs before the single frame, and moves tells whether the
// transition from A to B must have been taken after it.
struct ConditionCase {
    const char* name;
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    std::function<void(Animator&)> set;
    bool moves;
};

TEST_F(AnimatorTransitions, ConditionsDecideWhetherTheStateChanges)
{
    // Greater and Less are strict: a float of exactly 0.5 passes neither against a threshold of
    // 0.5. The value 0.5 is exact in binary, so those rows really test equality. A bool row with
    // an empty set function tests the parameter's default, false.
    const ConditionCase cases[] = {
        {"bool true", AnimatorParameterType::Bool, ConditionMode::If, 0, [](Animator& a) { a.SetBool("P", true); }, true},
        {"bool still false", AnimatorParameterType::Bool, ConditionMode::If, 0, [](Animator&) {}, false},
        {"bool false", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, [](Animator&) {}, true},
        {"float above", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f, [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        {"float at threshold", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"float below", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        {"float not below", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"int equal", AnimatorParameterType::Int, ConditionMode::Equals, 3, [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"int other", AnimatorParameterType::Int, ConditionMode::Equals, 3, [](Animator& a) { a.SetInteger("P", 4); }, false},
        {"int not equal", AnimatorParameterType::Int, ConditionMode::NotEqual, 3, [](Animator& a) { a.SetInteger("P", 4); }, true},
        {"int above", AnimatorParameterType::Int, ConditionMode::Greater, 3, [](Animator& a) { a.SetInteger("P", 4); }, true},
        {"trigger set", AnimatorParameterType::Trigger, ConditionMode::If, 0, [](Animator& a) { a.SetTrigger("P"); }, true},
        {"trigger reset", AnimatorParameterType::Trigger, ConditionMode::If, 0,
         [](Animator& a) { a.SetTrigger("P"); a.ResetTrigger("P"); }, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorController controller;
        controller.AddParameter("P", c.type);
        controller.AddState("A");
        controller.AddState("B");
        // No duration is given, so the switch completes within the one frame and B is already the
        // current state.
        controller.AddTransition("A", "B").AddCondition("P", c.mode, c.threshold);
        Animator& a = Attach(std::move(controller));
        c.set(a);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateInfo().IsName("B"), c.moves);
        // The bird is shared by all rows, so each animator is removed before the next row attaches
        // its own.
        e.DestroyImmediate(a);
    }
}

TEST_F(AnimatorTransitions, ATriggerIsUsedUpByTheTransitionThatTakesIt)
{
    AnimatorController c;
    c.AddParameter("Hop", AnimatorParameterType::Trigger);
    c.AddState("A");
    c.AddState("B");
    c.AddTransition("A", "B").AddCondition("Hop", ConditionMode::If);
    c.AddTransition("B", "A").AddCondition("Hop", ConditionMode::If);
    Animator& a = Attach(std::move(c));
    a.SetTrigger("Hop");
    Frames(3);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));  // not back to A
}

TEST_F(AnimatorTransitions, AnExitTimeHoldsTheTransitionUntilTheStateReachesIt)
{
    AnimatorController c;
    c.AddState("A", Clip(1.0f));
    c.AddState("B");
    // Exit times are in normalised time. With a 1 s clip, 0.5 is reached on the fourth frame.
    c.AddTransition("A", "B").ExitTime(0.5f);
    Animator& a = Attach(std::move(c));
    Frames(3);  // 0.375 of A
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.375f);
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
    // B starts from 0 on the frame of the switch and does not also receive that frame's time.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTransitions, AnExitTimeBelowOneWaitsForTheNextLoopWhenConditionsComeLate)
{
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Bool);
    c.AddState("A", Clip(1.0f));
    c.AddState("B");
    c.AddTransition("A", "B").ExitTime(0.5f).AddCondition("Go", ConditionMode::If);
    Animator& a = Attach(std::move(c));
    Frames(5);  // past 0.5 with Go false
    a.SetBool("Go", true);
    // The condition comes true at 0.625, after the exit point of the first loop. These six frames
    // bring A to 1.375, and the next one to 1.5, the same point of the second loop. A plain check
    // for time past 0.5 would switch on the first of them.
    Frames(6);  // 1.5 is reached on frame 12
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
}

TEST_F(AnimatorTransitions, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirTarget)
{
    AnimatorController c;
    c.AddParameter("Hit", AnimatorParameterType::Trigger);
    c.AddParameter("Next", AnimatorParameterType::Bool);
    c.AddState("A");
    c.AddState("B");
    c.AddState("Stagger", Clip(2.0f));
    c.AddTransition("A", "B").AddCondition("Next", ConditionMode::If);
    c.AddAnyStateTransition("Stagger").AddCondition("Hit", ConditionMode::If);
    Animator& a = Attach(std::move(c));
    a.SetBool("Next", true);
    Frames(1);
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("B"));
    a.SetTrigger("Hit");
    Frames(1);
    ASSERT_TRUE(a.GetCurrentStateInfo().IsName("Stagger"));
    Frames(2);
    a.SetTrigger("Hit");
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Stagger"));
    // Stagger was entered at 0 and has run three frames of its 2 s clip, giving 0.1875. A restart
    // by the second Hit would have put it back to 0.
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 3 * 0.125f / 2.0f);  // not restarted
}

// A 2 s state crossed over into B: the weight grows linearly with animation time, B becomes the
// current state when the weight reaches 1, and the fade counts in the animator's speed.
struct FadeCase {
    const char* name;
    bool fixed;
    float duration;
    float speed;
    int framesToEnd;  // of 1/8 s after the frame that starts the fade
};

TEST_F(AnimatorTransitions, CrossFadesBlendOverTheirDurationThenHandOver)
{
    // A normalised duration is a share of the state being left: half of A's 2 s is 1 s, or 8
    // frames, while half of B's 1 s would be 4. A fixed duration is in seconds of animation time,
    // so at double speed 0.5 s passes in two frames of 0.25 s.
    const FadeCase cases[] = {
        {"normalised half length", false, 0.5f, 1.0f, 8},
        {"fixed quarter second", true, 0.25f, 1.0f, 2},
        {"fixed at double speed", true, 0.5f, 2.0f, 2},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorController controller;
        controller.AddState("A", Clip(2.0f));
        controller.AddState("B", Clip(1.0f));
        Animator& a = Attach(std::move(controller));
        a.speed = c.speed;
        if (c.fixed)
            a.CrossFadeInFixedTime("B", c.duration);
        else
            a.CrossFade("B", c.duration);
        EXPECT_FALSE(a.IsInTransition());  // requests wait for the evaluation
        Frames(1);
        ASSERT_TRUE(a.IsInTransition());
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
        EXPECT_TRUE(a.GetNextStateInfo().IsName("B"));
        EXPECT_FLOAT_EQ(a.transitionWeight(), 0.0f);
        // Stops one frame short of the end, since on the last frame the fade is over and B has
        // taken A's place.
        for (int i = 1; i < c.framesToEnd; ++i) {
            Frames(1);
            EXPECT_FLOAT_EQ(a.transitionWeight(), static_cast<float>(i) / static_cast<float>(c.framesToEnd));
            EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
        }
        Frames(1);
        EXPECT_FALSE(a.IsInTransition());
        EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
        // B plays from the start of the fade, not from the hand-over. In the first row it has run
        // 8 * 0.125 = 1.0 by then, which also shows that the normalised time of a looping clip
        // counts on past a loop instead of wrapping to 0.
        EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.125f * c.speed * static_cast<float>(c.framesToEnd));
        EXPECT_TRUE(a.GetNextStateInfo().name.empty());
        e.DestroyImmediate(a);
    }
}

TEST_F(AnimatorTransitions, RepeatingACrossFadeEveryFrameDoesNotRestartIt)
{
    AnimatorController c;
    c.AddState("Idle");
    c.AddState("Roll");
    Animator& a = Attach(std::move(c));
    // The first frame starts the fade and the next two complete its 0.25 s. If each request began
    // it anew, the weight would stay at 0 and Roll would never become current.
    for (int i = 0; i < 3; ++i) {
        a.CrossFadeInFixedTime("Roll", 0.25f);
        Frames(1);
    }
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Roll"));
    // A request for the state that is already current is dropped, so no fade from Roll to itself
    // begins.
    a.CrossFadeInFixedTime("Roll", 0.25f);  // already there
    Frames(1);
    EXPECT_FALSE(a.IsInTransition());
}

TEST_F(AnimatorTransitions, PlayJumpsAtOnceAndAZeroFadeSwitchesInOneEvaluation)
{
    AnimatorController c;
    c.AddState("A");
    c.AddState("B", Clip(2.0f));
    Animator& a = Attach(std::move(c));
    // The second argument is the normalised time to start at. The clip is 2 s long, so one frame
    // of advance would show as 0.5625 instead of 0.5.
    a.Play("B", 0.5f);
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.5f);
    a.CrossFadeInFixedTime("A", 0.0f);
    Frames(1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("A"));
    EXPECT_FALSE(a.IsInTransition());
    a.Play("Nowhere");
    // No frame runs in between: an unknown state name is reported by the call itself, although
    // valid requests wait for the evaluation.
    EXPECT_TRUE(log->Contains("Animator \"Bird\": has no state \"Nowhere\""));
}

}  // namespace
}  // namespace engine::animtest
