/*
 * Checks the order in which state behaviours are entered, updated and exited, and what they may
 * change. Most tests let Watch attach recorders that write lines such as A:enter to a shared
 * journal, then step frames and compare the lines. States are added before Watch, and Watch runs
 * before Attach, which takes the controller over. The last two tests use behaviours that write
 * animator parameters instead.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

namespace engine::animtest {
namespace {

class AnimatorBehaviours : public AnimatorFixture {};

using Lines = std::vector<std::string>;

TEST_F(AnimatorBehaviours, EnterUpdateAndExitFollowTheStatesThroughACrossFade)
{
    AnimatorController c;
    c.AddParameter("Go", AnimatorParameterType::Bool);
    c.AddState("A");
    c.AddState("B");
    // The fade lasts 0.25 s, which is two frames of 1/8 s after the one that starts it.
    c.AddTransition("A", "B").Duration(0.25f).AddCondition("Go", ConditionMode::If);
    Watch(c);
    Animator& a = Attach(std::move(c));
    EXPECT_EQ(*journal, Lines({"A:enter"}));  // the default state enters with the controller

    Frames(1);
    a.SetBool("Go", true);
    Frames(1);  // the fade starts: B enters, A plays on
    EXPECT_EQ(*journal, Lines({"A:enter", "A:update", "A:update", "B:enter"}));
    journal->clear();
    // The weight is now 0.125 / 0.25 = 0.5, so both states are updated. B had no update in the
    // frame in which it entered.
    Frames(1);
    EXPECT_EQ(*journal, Lines({"A:update", "B:update"}));
    journal->clear();
    Frames(1);  // the weight reaches 1: A exits after its last update
    EXPECT_EQ(*journal, Lines({"A:update", "B:update", "A:exit"}));
    journal->clear();
    Frames(1);
    EXPECT_EQ(*journal, Lines({"B:update"}));
}

// Play is called in the middle of a fade. The next frame still updates both states, then exits
// them, the outgoing one first, and C enters with no fade.
TEST_F(AnimatorBehaviours, PlayExitsThePlayingStatesBeforeTheNewOneEnters)
{
    AnimatorController c;
    c.AddState("A");
    c.AddState("B");
    c.AddState("C");
    Watch(c);
    Animator& a = Attach(std::move(c));
    a.CrossFadeInFixedTime("B", 1.0f);
    Frames(1);
    journal->clear();
    a.Play("C");
    Frames(1);
    EXPECT_EQ(*journal, Lines({"A:update", "B:update", "A:exit", "B:exit", "C:enter"}));
    EXPECT_FALSE(a.IsInTransition());
}

// The second request ends the first fade early: A exits and B becomes the current state. B gets no
// exit because it is now the one fading out towards C.
TEST_F(AnimatorBehaviours, AnInterruptingCrossFadeFinishesTheRunningOneFirst)
{
    AnimatorController c;
    c.AddState("A");
    c.AddState("B");
    c.AddState("C");
    Watch(c);
    Animator& a = Attach(std::move(c));
    a.CrossFadeInFixedTime("B", 1.0f);
    Frames(1);
    journal->clear();
    a.CrossFadeInFixedTime("C", 1.0f);
    Frames(1);
    EXPECT_EQ(*journal, Lines({"A:update", "B:update", "A:exit", "C:enter"}));
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("B"));
    EXPECT_TRUE(a.GetNextStateInfo().IsName("C"));
}

// The bird's "Roll" state raises "Dash" on entry; the grounded step cross-fades to "Roll" only
// while "Dash" is clear, so the request stops as soon as the state has entered.
TEST_F(AnimatorBehaviours, ABoolSetOnEntryIsSeenByTheFollowingFrame)
{
    AnimatorController c;
    c.AddParameter("Dash", AnimatorParameterType::Bool);
    c.AddState("Run");
    AnimatorState& roll = c.AddState("Roll", Clip(0.5f, false));
    SetBoolBehaviour dash;
    dash.BoolString = "Dash";
    dash.BoolEnterValue = true;
    dash.BoolUpdate = true;
    dash.BoolExitValue = false;
    roll.behaviours.push_back(BehaviourFactory::Of(dash));
    c.AddTransition("Roll", "Run").ExitTime(1.0f).Duration(0.125f);
    Animator& a = Attach(std::move(c));

    int requests = 0;
    // Roll enters on frame 1 and raises Dash, reaches 0.5 s on frame 5 and begins to fade, and
    // exits on frame 6, which clears Dash. The check comes before each frame, so the loop ends
    // before that clearing could cause a second request.
    for (int frame = 0; frame < 6; ++frame) {
        if (!a.GetBool("Dash")) {
            a.CrossFadeInFixedTime("Roll", 0.125f);
            ++requests;
        }
        Frames(1);
    }
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Run"));  // 0.5 s roll, then a 1/8 s fade back
    EXPECT_FALSE(a.GetBool("Dash"));                      // cleared when Roll exited
}

TEST_F(AnimatorBehaviours, EachAnimatorGetsItsOwnCopyOfABehaviour)
{
    // Counts in its own field and copies the count to its animator, so an instance used by two
    // animators would show up as a wrong number.
    struct Counter : StateMachineBehaviour {
        int updates = 0;
        void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override
        {
            animator.SetInteger("Updates", ++updates);
        }
    };
    AnimatorController c;
    c.AddParameter("Updates", AnimatorParameterType::Int);
    c.AddState("A").behaviours.push_back(BehaviourFactory::Of(Counter{}));
    std::string error;
    // Compiled before it is shared, since the shared pointer gives only const access.
    ASSERT_TRUE(c.Compile(error)) << error;
    auto shared = std::make_shared<const AnimatorController>(std::move(c));
    Animator& first = bird->AddComponent<Animator>();
    first.SetController(shared);
    Frames(2);
    Animator& second = e.CreateGameObject("Other").AddComponent<Animator>();
    second.SetController(shared);
    Frames(1);
    // The first animator has played 2 + 1 frames and the second only 1. With a common counter the
    // two could not read 3 and 1.
    EXPECT_EQ(first.GetInteger("Updates"), 3);
    EXPECT_EQ(second.GetInteger("Updates"), 1);
}

}  // namespace
}  // namespace engine::animtest
