/*
 * Tests root motion: how far an animator moves in a frame, and who applies that movement. A clip's
 * velocity is turned by the object's rotation, scaled by speed and frame time, and published as
 * deltaPosition; fades and blend trees mix the velocities of their clips first. The animator then
 * moves its own object if applyRootMotion is set, unless an enabled component takes
 * OnAnimatorMove, which replaces that step. Frame times are exact binary fractions, so expected
 * distances can be worked out by hand.
 */
#include "tests/engine/animation/AnimatorTestKit.h"

#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"

namespace engine::animtest {
namespace {

class AnimatorRootMotion : public AnimatorFixture {};

// Must equal the fixture's kFrame, the time that Frames steps by default.
constexpr float kDt = 0.125f;

void ExpectVectorNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(AnimatorRootMotion, DeltaPositionIsTheClipVelocityTurnedIntoWorldSpaceTimesTheFrame)
{
    bird->transform().setRotation(Quat::Euler(0.0f, 90.0f, 0.0f));  // facing +x
    AnimatorController c;
    c.AddState("Walk", Clip(1.0f, true, Vector3(0.5f, 0.0f, 2.0f)));
    Animator& a = Attach(std::move(c));
    Frames(1);
    // Turning 90 degrees about y sends +z to +x and +x to -z, so the clip's (0.5, 0, 2) becomes
    // (2, 0, -0.5).
    ExpectVectorNear(a.deltaPosition(), Vector3(2.0f, 0.0f, -0.5f) * kDt);
    ExpectVectorNear(a.velocity(), Vector3(2.0f, 0.0f, -0.5f));
    EXPECT_EQ(bird->transform().position(), Vector3(0.0f));  // applyRootMotion is off

    a.speed = 2.0f;
    Frames(1);
    ExpectVectorNear(a.deltaPosition(), Vector3(2.0f, 0.0f, -0.5f) * 2.0f * kDt);
}

TEST_F(AnimatorRootMotion, AClipThatDoesNotLoopStopsMovingAtItsEnd)
{
    AnimatorController c;
    // 0.1875 s is one and a half frames, so the steps are 0.5, then 0.25 for the half frame that
    // is left, then nothing.
    c.AddState("Lunge", Clip(0.1875f, false, Vector3(0.0f, 0.0f, 4.0f)));  // ends half way through frame 2
    Animator& a = Attach(std::move(c));
    Frames(1);
    ExpectVectorNear(a.deltaPosition(), Vector3(0.0f, 0.0f, 4.0f * kDt));
    Frames(1);
    ExpectVectorNear(a.deltaPosition(), Vector3(0.0f, 0.0f, 4.0f * kDt * 0.5f));
    Frames(1);
    ExpectVectorNear(a.deltaPosition(), Vector3(0.0f));
}

TEST_F(AnimatorRootMotion, ACrossFadeBlendsTheTwoVelocitiesByItsWeight)
{
    AnimatorController c;
    c.AddState("Walk", Clip(1.0f, true, Vector3(0.0f, 0.0f, 1.0f)));
    c.AddState("Run", Clip(1.0f, true, Vector3(0.0f, 0.0f, 3.0f)));
    Animator& a = Attach(std::move(c));
    a.CrossFadeInFixedTime("Run", 0.5f);
    Frames(1);  // the fade starts at the end of this evaluation
    ExpectVectorNear(a.deltaPosition(), Vector3(0.0f, 0.0f, 1.0f * kDt));
    for (int i = 1; i <= 4; ++i) {
        Frames(1);
        const float w = static_cast<float>(i) / 4.0f;
        // The fade lasts 0.5 s, or four frames. At i = 2 the weight is 0.5, the mixed speed 2 and
        // the step 0.25.
        ExpectVectorNear(a.deltaPosition(), Vector3(0.0f, 0.0f, ((1.0f - w) * 1.0f + w * 3.0f) * kDt));
    }
    EXPECT_FALSE(a.IsInTransition());
}

// One blend parameter value with the speed and state length it must give.
struct BlendCase {
    float value;
    float speed;   // expected forward metres per second
    float length;  // expected state length in seconds
};

TEST_F(AnimatorRootMotion, ABlendTreeWeightsItsNeighbouringChildrenByThreshold)
{
    AnimatorController c;
    c.AddParameter("Speed", AnimatorParameterType::Float);
    AnimatorState& move = c.AddState("Move");
    move.motion.blendParameter = "Speed";
    move.motion.children = {{0.0f, Clip(2.0f, true, Vector3(0.0f))},
                            {1.0f, Clip(1.0f, true, Vector3(0.0f, 0.0f, 2.0f))},
                            {3.0f, Clip(0.5f, true, Vector3(0.0f, 0.0f, 8.0f))}};
    Animator& a = Attach(std::move(c));
    // At 2 the value lies halfway between thresholds 1 and 3, so speed is (2 + 8) / 2 = 5 and
    // length (1 + 0.5) / 2 = 0.75. Values outside the range, -1 and 9, use the first or last child
    // alone.
    const BlendCase cases[] = {
        {-1.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 1.5f}, {1.0f, 2.0f, 1.0f},
        {2.0f, 5.0f, 0.75f}, {3.0f, 8.0f, 0.5f}, {9.0f, 8.0f, 0.5f},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.value);
        a.SetFloat("Speed", c.value);
        Frames(1);
        ExpectVectorNear(a.deltaPosition(), Vector3(0.0f, 0.0f, c.speed * kDt));
        EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().length, c.length);
    }
}

TEST_F(AnimatorRootMotion, ApplyRootMotionMovesAndTurnsTheObjectItself)
{
    AnimationClip clip = Clip(1.0f, true, Vector3(0.0f, 0.0f, 2.0f));
    clip.angularSpeed = 90.0f;  // degrees per second, to the right
    AnimatorController c;
    c.AddState("Circle", clip);
    Animator& a = Attach(std::move(c));
    a.applyRootMotion = true;
    Frames(1);
    // The step follows the heading from before this frame's turn: it goes straight along +z,
    // although the object ends the frame turned by 90 * 0.125 = 11.25 degrees.
    ExpectVectorNear(bird->transform().position(), Vector3(0.0f, 0.0f, 0.25f));
    EXPECT_NEAR(bird->transform().eulerAngles().y, 11.25f, 1e-3f);
    Frames(1);  // the second step follows the turned heading
    const Vector3 heading = Quat::Euler(0.0f, 11.25f, 0.0f) * Vector3(0.0f, 0.0f, 0.25f);
    ExpectVectorNear(bird->transform().position(), Vector3(0.0f, 0.0f, 0.25f) + heading);
    EXPECT_NEAR(bird->transform().eulerAngles().y, 22.5f, 1e-3f);
}

TEST_F(AnimatorRootMotion, AComponentTakingOnAnimatorMoveReplacesTheBuiltInMotion)
{
    AnimatorController c;
    c.AddState("Walk", Clip(1.0f, true, Vector3(0.0f, 0.0f, 2.0f)));
    Animator& a = Attach(std::move(c));
    a.applyRootMotion = true;
    auto& taker = bird->AddComponent<RootMotionTaker>();
    Frames(3);
    ASSERT_EQ(taker.moves.size(), 3u);
    ExpectVectorNear(taker.moves[2], Vector3(0.0f, 0.0f, 0.25f));
    EXPECT_EQ(bird->transform().position(), Vector3(0.0f));

    taker.setEnabled(false);  // a disabled taker takes nothing: the animator moves itself again
    Frames(1);
    EXPECT_EQ(taker.moves.size(), 3u);
    // Only this frame's 0.25 is applied; the three steps handed to the taker are not made up for.
    ExpectVectorNear(bird->transform().position(), Vector3(0.0f, 0.0f, 0.25f));

    taker.setEnabled(true);
    a.applyRootMotion = false;  // the callback comes whatever applyRootMotion says
    Frames(1);
    EXPECT_EQ(taker.moves.size(), 4u);
}

}  // namespace
}  // namespace engine::animtest
