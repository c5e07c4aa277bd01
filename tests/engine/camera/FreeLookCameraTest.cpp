/*
 * Checks how an axis turns input into a value, and how a free-look camera turns two such axes into
 * a place on its orbits. The first half calls AxisState::Update directly, with no engine frame;
 * the second runs frames on the camera rig and compares the result with the brain's transform.
 * There the X axis is a heading in degrees around the target, and the Y axis runs from 0 at the
 * lowest orbit to 1 at the highest. Input reaches an axis either by name from the engine's input
 * or by a value pushed into the axis itself.
 */
#include <ostream>

#include "engine/camera/AxisState.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/input/TouchControls.h"
#include "tests/engine/camera/CameraRig.h"

namespace engine {
namespace {

using testing::CameraRig;
using testing::ExpectNear;

struct AxisCase {
    const char* name;
    AxisState axis;
    float input;
    float dt;
    float expected;
};

void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.name;
}

// Sets the speed, the range and the flags; the input name and the ramp times keep their defaults,
// with which the cases below reach full speed at once.
AxisState Axis(float value, float maxSpeed, float lo, float hi, bool wrap, bool invert = false)
{
    AxisState axis;
    axis.Value = value;
    axis.m_MaxSpeed = maxSpeed;
    axis.m_MinValue = lo;
    axis.m_MaxValue = hi;
    axis.m_Wrap = wrap;
    axis.m_InvertInput = invert;
    return axis;
}

class FreeLookAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(FreeLookAxis, MovesByInputTimesSpeedThenWrapsOrClamps)
{
    // Copied, not bound to a reference, because the parameter is const and Update changes the
    // axis.
    AxisCase c = GetParam();
    TouchControls input;
    c.axis.m_InputAxisValue = c.input;
    c.axis.Update(c.dt, input);
    EXPECT_NEAR(c.expected, c.axis.Value, 1e-4f);
    EXPECT_FLOAT_EQ(c.input, c.axis.m_InputAxisValue);  // a pushed value holds
}

// HeadingWrapsPastTheTop: 170 + 1 * 300 * 0.1 = 200, which is past 180, so a full turn comes off
// and leaves -160. RangeClampsAtTop: 0.9 + 1 * 2 * 0.1 = 1.1, held at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeLookAxis,
    ::testing::Values(AxisCase{"Heading", Axis(10, 300, -180, 180, true), 0.5f, 0.1f, 25.0f},
                      AxisCase{"HeadingWrapsPastTheTop", Axis(170, 300, -180, 180, true), 1.0f, 0.1f, -160.0f},
                      AxisCase{"HeadingWrapsPastTheBottom", Axis(-170, 300, -180, 180, true), -1.0f, 0.1f, 160.0f},
                      AxisCase{"HeadingInverted", Axis(0, 300, -180, 180, true, true), 1.0f, 0.1f, -30.0f},
                      AxisCase{"RangeClampsAtTop", Axis(0.9f, 2, 0, 1, false), 1.0f, 0.1f, 1.0f},
                      AxisCase{"RangeClampsAtBottom", Axis(0.1f, 2, 0, 1, false), -1.0f, 0.1f, 0.0f},
                      AxisCase{"NoInputNoMove", Axis(0.3f, 2, 0, 1, false), 0.0f, 0.1f, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeLookAxisRamp, AccelerationAndDecelerationTimesRampTheSpeed)
{
    TouchControls input;
    // The range is wide and does not wrap, so the limits stay out of the sums below.
    AxisState axis = Axis(0, 100, -1000, 1000, false);
    axis.m_AccelTime = 0.5f;
    axis.m_DecelTime = 0.25f;
    axis.m_InputAxisValue = 1.0f;
    axis.Update(0.25f, input);  // half way to full speed: 50 units/s for 0.25 s
    EXPECT_NEAR(12.5f, axis.Value, 1e-4f);
    // 100 units/s for the whole 0.5 s adds 50 to the 12.5. The speed changes first and the whole
    // step then moves at the new speed, without averaging over the ramp.
    axis.Update(0.5f, input);   // capped at full speed
    EXPECT_NEAR(62.5f, axis.Value, 1e-4f);
    axis.m_InputAxisValue = 0.0f;
    // Half of the 0.25 s deceleration time leaves 50 units/s, and 0.125 s at that speed adds 6.25.
    axis.Update(0.125f, input);  // half way to rest
    EXPECT_NEAR(68.75f, axis.Value, 1e-4f);
    // The speed reaches zero within this step, and since the step moves at the new speed, the
    // value stays where it was.
    axis.Update(0.5f, input);
    EXPECT_NEAR(68.75f, axis.Value, 1e-4f);
}

// The camera rig plus a bird to follow and a free-look camera, the only virtual camera here, so
// the brain has no other to choose.
class FreeLookOrbitRig : public CameraRig {
protected:
    FreeLookOrbitRig()
    {
        GameObject& bird = e.CreateGameObject("Bird");
        bird.transform().localPosition = {10, 0, 5};
        target = &bird.transform();
        GameObject& object = e.CreateGameObject("FreeLook");
        freeLook = &object.AddComponent<FreeLookCamera>();
        freeLook->m_Follow = target;
        // Height and radius of the top, middle and bottom orbits, in that order, which is the
        // reverse of the Y axis: a Y value of 1 picks the first pair.
        freeLook->m_Orbits = {{{6, 2}, {3, 4}, {1, 2}}};
        freeLook->m_XAxis.m_InputAxisName = "";
        freeLook->m_YAxis.m_InputAxisName = "";
    }

    Transform* target = nullptr;
    FreeLookCamera* freeLook = nullptr;
};

struct OrbitCase {
    const char* name;
    float x;
    float y;
    Vector3 offset;  // from the target
};

void PrintTo(const OrbitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FreeLookOrbit : public FreeLookOrbitRig, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(FreeLookOrbit, SitsOnTheOrbitAtTheAxisValuesAndLooksAtTheTarget)
{
    const OrbitCase& c = GetParam();
    freeLook->m_XAxis.Value = c.x;
    freeLook->m_YAxis.Value = c.y;
    e.Frame(testing::kFrame);
    // The same place is expected in the camera's own state and in the brain's transform, already
    // after one frame.
    ExpectNear(target->position() + c.offset, freeLook->State().position);
    ExpectNear(target->position() + c.offset, BrainPosition());
    // No look-at target is set in this rig, so the camera aims at the target it follows.
    const Vector3 toTarget = Vec3::Normalized(target->position() - BrainPosition());
    ExpectNear(toTarget, brain->transform().forward());
}

// BetweenBottomAndMiddle: a Y value of 0.25 is half way from the bottom orbit (height 1, radius 2)
// to the middle one (3, 4), giving height 2 and radius 3. At heading 0 the camera sits behind on
// -z, hence {0, 2, -3}.
INSTANTIATE_TEST_SUITE_P(
    Rigs, FreeLookOrbit,
    ::testing::Values(OrbitCase{"MiddleBehind", 0, 0.5f, {0, 3, -4}},
                      OrbitCase{"TopTurnedRight", 90, 1.0f, {-2, 6, 0}},  // heading +x: the camera on the -x side
                      OrbitCase{"BottomTurnedAround", -180, 0.0f, {0, 1, 2}},
                      OrbitCase{"BetweenBottomAndMiddle", 0, 0.25f, {0, 2, -3}},
                      OrbitCase{"BetweenMiddleAndTop", -90, 0.75f, {3, 4.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeLookOrbitRig, LooksAtItsLookAtTargetWhenItHasOne)
{
    GameObject& nest = e.CreateGameObject("Nest");
    nest.transform().localPosition = {10, 20, 5};
    freeLook->m_LookAt = &nest.transform();
    freeLook->m_XAxis.Value = 0;
    freeLook->m_YAxis.Value = 0.5f;
    e.Frame(testing::kFrame);
    // On the middle orbit the camera is at (10, 3, 1), and the nest at (10, 20, 5) is (0, 17, 4)
    // away.
    ExpectNear(Vec3::Normalized(Vector3(0, 17, 4)), brain->transform().forward());
}

TEST_F(FreeLookOrbitRig, NamedAxisIsReadItselfPushedValueIsUsedAsGiven)
{
    e.input.SetAxis("Mouse X", 1.0f);
    freeLook->m_XAxis.m_InputAxisName = "Mouse X";
    freeLook->m_XAxis.m_MaxSpeed = 60.0f;
    freeLook->m_XAxis.Value = 0;
    e.Frame(testing::kFrame);
    // The value is read back after the frame, not assumed to be the 1 that was set, and it has to
    // be above zero or the comparisons below would prove nothing.
    const float read = e.input.GetAxis("Mouse X");
    ASSERT_GT(read, 0.0f);
    EXPECT_FLOAT_EQ(read, freeLook->m_XAxis.m_InputAxisValue);
    EXPECT_NEAR(read * 60.0f * static_cast<float>(testing::kFrame), freeLook->m_XAxis.Value, 1e-4f);

    // With no name the touch axis is ignored and the pushed value holds frame after frame.
    freeLook->m_XAxis.m_InputAxisName = "";
    freeLook->m_XAxis.m_InputAxisValue = -0.5f;
    freeLook->m_XAxis.Value = 0;
    Run(0.5);
    EXPECT_FLOAT_EQ(-0.5f, freeLook->m_XAxis.m_InputAxisValue);
    // -0.5 of 60 degrees/s is -30 degrees/s, and 30 frames of 1/60 s make half a second: -15.
    EXPECT_NEAR(-15.0f, freeLook->m_XAxis.Value, 1e-3f);
}

TEST_F(FreeLookOrbitRig, ValueWrittenDirectlyPlacesTheCameraOnTheNextUpdate)
{
    e.Frame(testing::kFrame);
    freeLook->m_XAxis.Value = 90.0f;  // e.g. turning the camera to the bird's heading
    e.Frame(testing::kFrame);
    // The full quarter turn arrives in one frame, with no easing. The Y axis is left alone, so the
    // expected height 3 and radius 4 depend on it starting at the middle orbit.
    ExpectNear(target->position() + Vector3(-4, 3, 0), BrainPosition());
}

}  // namespace
}  // namespace engine
