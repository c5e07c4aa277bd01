/*
 * Tests an animator's parameters: their defaults, typed reads and writes, the warnings for misuse,
 * and damped floats. Most tests build the same small controller through Make and then call setters
 * and getters directly, since a set value can be read back without running a frame. Damping
 * depends on state kept between calls: besides its value, a float carries a velocity that damped
 * sets build up and a direct set clears.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

#include <cmath>

namespace engine::animtest {
namespace {

class AnimatorParameters : public AnimatorFixture {
protected:
    // Gives one parameter of each type. The three defaults differ from 0 and false, so a default
    // that was not applied cannot pass unseen.
    Animator& Make()
    {
        AnimatorController c;
        c.AddParameter("Walk", AnimatorParameterType::Float).defaultFloat = 0.5f;
        c.AddParameter("OnGround", AnimatorParameterType::Bool).defaultBool = true;
        c.AddParameter("Action", AnimatorParameterType::Int).defaultInt = 2;
        c.AddParameter("Attack", AnimatorParameterType::Trigger);
        // A controller needs at least one state to compile, even though these tests hardly use it.
        c.AddState("Idle");
        return Attach(std::move(c));
    }
};

TEST_F(AnimatorParameters, StartAtTheirDefaultsAndKeepWhatIsSet)
{
    Animator& a = Make();
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 0.5f);
    EXPECT_TRUE(a.GetBool("OnGround"));
    EXPECT_EQ(a.GetInteger("Action"), 2);

    a.SetFloat("Walk", -3.25f);
    a.SetBool("OnGround", false);
    a.SetInteger("Action", 7);
    Frames(2);  // evaluation leaves parameters alone
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), -3.25f);
    EXPECT_FALSE(a.GetBool("OnGround"));
    EXPECT_EQ(a.GetInteger("Action"), 7);
    EXPECT_TRUE(a.HasParameter("Attack"));
    // Parameter names are case-sensitive.
    EXPECT_FALSE(a.HasParameter("attack"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AnimatorParameters, AnUnknownNameOrWrongKindWarnsOnceAndChangesNothing)
{
    Animator& a = Make();
    // Nine calls end in two lines: reading and writing "Speed" share one warning, and repeats add
    // none.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Speed", 1.0f);
        EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
        a.SetBool("Walk", true);  // a float, not a bool
    }
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 0.5f);
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[0].text, "Animator \"Bird\": has no float parameter \"Speed\"");
    EXPECT_EQ(log->lines[1].text, "Animator \"Bird\": has no bool parameter \"Walk\"");
    EXPECT_EQ(log->lines[1].level, LogLevel::Warning);
}

TEST_F(AnimatorParameters, AnAnimatorWithoutControllerIgnoresEverySilently)
{
    Animator& a = bird->AddComponent<Animator>();
    a.SetFloat("Walk", 1.0f);
    a.Play("Idle");
    Frames(1);
    EXPECT_EQ(a.GetFloat("Walk"), 0.0f);
    EXPECT_FALSE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(log->lines.empty());
}

// A damped float follows a critically damped spring: after one damping time it has closed
// 1 - (1 + 2) e^-2 of the gap, it never overshoots, and it settles exactly on the target.
TEST_F(AnimatorParameters, ADampedFloatClosesTheGapWithItsDampingTimeAndSettles)
{
    Animator& a = Make();
    const float dt = 1.0f / 60.0f;
    for (float dampTime : {0.1f, 0.25f, 0.5f}) {
        // The direct set also clears the velocity left from the previous damping time, so each
        // round starts at rest.
        a.SetFloat("Walk", 0.0f);
        // Rounds to 6, 15 and 30 frames. A plain cast could drop a frame when the float quotient
        // falls just below the whole number.
        const int framesPerDampTime = static_cast<int>(std::lround(dampTime / dt));
        float previous = 0.0f;
        for (int i = 0; i < framesPerDampTime; ++i) {
            a.SetFloat("Walk", 1.0f, dampTime, dt);
            EXPECT_GE(a.GetFloat("Walk"), previous);
            previous = a.GetFloat("Walk");
        }
        // The expected value is about 0.594.
        EXPECT_NEAR(a.GetFloat("Walk"), 1.0f - 3.0f * std::exp(-2.0f), 0.01f) << "damp time " << dampTime;
        // Ten seconds is at least 20 damping times. The exact comparison afterwards needs the
        // value to land on the target, not just approach it.
        for (int i = 0; i < 60 * 10; ++i) {
            a.SetFloat("Walk", 1.0f, dampTime, dt);
            ASSERT_LE(a.GetFloat("Walk"), 1.0f);
        }
        EXPECT_EQ(a.GetFloat("Walk"), 1.0f) << "damp time " << dampTime;
    }
}

TEST_F(AnimatorParameters, ADampedFloatKeepsItsVelocityUntilSetDirectly)
{
    Animator& a = Make();
    a.SetFloat("Walk", 0.0f);
    for (int i = 0; i < 10; ++i)
        a.SetFloat("Walk", 1.0f, 0.25f, 1.0f / 60.0f);
    // Retargeting to the current value: the carried velocity still moves it on.
    const float reached = a.GetFloat("Walk");
    a.SetFloat("Walk", reached, 0.25f, 1.0f / 60.0f);
    EXPECT_GT(a.GetFloat("Walk"), reached);

    a.SetFloat("Walk", 0.2f);  // a direct set drops the velocity
    a.SetFloat("Walk", 0.2f, 0.25f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 0.2f);
    a.SetFloat("Walk", 5.0f, 0.25f, 0.0f);  // no time, no change
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 0.2f);
    a.SetFloat("Walk", 5.0f, 0.0f, 1.0f / 60.0f);  // no damping: at once
    EXPECT_FLOAT_EQ(a.GetFloat("Walk"), 5.0f);
}

}  // namespace
}  // namespace engine::animtest
