/*
 * Pins down the sign, range and clamping rules that the engine's math and random helpers have to
 * keep. The rotation tests mostly turn a basis vector and compare where it lands, so they hold
 * whichever sign a quaternion has. The scalar tests feed values at or past a limit, and the random
 * test draws from fixed seeds so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/random/Random.h"

using engine::Mathf;
using engine::Quat;
using engine::Vec3;
using engine::Vector3;

namespace {
// Compares component by component, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST(MathConventions, EulerAxesTurnForwardTheWayTheGameExpects)
{
    // Positive yaw turns forward to the right; positive pitch tips it down; positive roll turns
    // right into up.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::right, Vec3::up);
    // z first, then x, then y.
    const auto composed = Quat::AngleAxis(30, Vec3::up) * Quat::AngleAxis(20, Vec3::right) *
                          Quat::AngleAxis(10, Vec3::forward);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::fabs(Quat::Dot(composed, Quat::Euler(20, 30, 10))), 1.0f, 1e-6f);
}

TEST(MathConventions, EulerAnglesReadBackInZeroTo360)
{
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{-20, 0, 0}, {340, 0, 0}},   {{75, 0, 0}, {75, 0, 0}},
        {{10, -90, 5}, {10, 270, 5}},    {{30, 400, -10}, {30, 40, 350}},
    };
    // Each angle wraps into one turn: -20 reads back as 340, and 400 as 40.
    for (const Case& c : cases) {
        const Vector3 e = Quat::ToEuler(Quat::Euler(c.in));
        ExpectNear(e, c.out, 2e-3f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // Straight up or down still reads back a rotation that points the same way.
    const auto steep = Quat::Euler(90, 40, 0);
    // At a pitch of 90 yaw and roll turn about the same axis, so the angles are not unique; only
    // the resulting direction is compared.
    ExpectNear(Quat::Euler(Quat::ToEuler(steep)) * Vec3::forward, steep * Vec3::forward, 1e-3f);
}

TEST(MathConventions, LookRotationFacesForwardWithUpKept)
{
    const Vector3 dir = Vec3::Normalized({1, 0, 1});
    ExpectNear(Quat::LookRotation(dir) * Vec3::forward, dir);
    ExpectNear(Quat::LookRotation(dir) * Vec3::up, Vec3::up);
    EXPECT_EQ(Quat::LookRotation(Vec3::zero), Quat::identity);
    ExpectNear(Quat::LookRotation(Vec3::up) * Vec3::forward, Vec3::up);  // parallel to up: still defined
}

TEST(MathConventions, InterpolationIsClamped)
{
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step of 3 from 9 would reach 12; the result stops at the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    const auto a = Quat::Euler(0, 0, 0);
    const auto b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 5), b), 0.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 0.5f), a), 45.0f, 1e-2f);
}

TEST(MathConventions, DeltaAngleAndApproximately)
{
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, -180), 180);  // (-180, 180]
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance has to shrink near zero: even 1e-30 counts as different from 0.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Random, RangesKeepTheirEnds)
{
    engine::Random random(7);
    bool sawLow = false;
    bool sawHigh = false;
    // The whole-number range leaves out its upper end, so 445 is the highest draw, while the float
    // range may return it. With six possible values, 2000 draws are ample to meet both ends.
    for (int i = 0; i < 2000; ++i) {
        const int n = random.Range(440, 446);
        ASSERT_GE(n, 440);
        ASSERT_LT(n, 446);
        sawLow = sawLow || n == 440;
        sawHigh = sawHigh || n == 445;
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower end.
    EXPECT_EQ(random.Range(5, 5), 5);
    engine::Random again(7);
    engine::Random first(7);
    EXPECT_EQ(first.Range(0, 1000000), again.Range(0, 1000000));  // same seed, same draws
}
