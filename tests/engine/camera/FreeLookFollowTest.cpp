// What a free-look camera shows when it eases: it trails its orbit in a turn and swings back, it
// aims where the orbit looks meanwhile, and it keeps out of colliders on its way to the orbit.

#include <cmath>

#include "engine/camera/FreeLookCamera.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/camera/CameraRig.h"

namespace engine {
namespace {

using testing::ExpectNear;

float HeadingOf(const Vector3& forward)
{
    return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

// A target at (0, 1, 0) and a free-look around it with the look input pushed (no axis names), a
// middle orbit 6 m out and level with the target.
class FreeLookFollow : public testing::CameraRig {
protected:
    FreeLookFollow()
    {
        physics = &e.AddSystem<PhysicsWorld>();
        GameObject& bird = e.CreateGameObject("Bird");
        bird.transform().localPosition = {0, 1, 0};
        target = &bird.transform();
        freeLook = &e.CreateGameObject("FreeLook").AddComponent<FreeLookCamera>();
        freeLook->m_Follow = target;
        freeLook->m_Orbits = {{{6, 4}, {0, 6}, {-2, 5}}};
        freeLook->m_XAxis.m_InputAxisName = "";
        freeLook->m_XAxis.m_MaxSpeed = 120.0f;
        freeLook->m_YAxis.m_InputAxisName = "";
        e.Frame(testing::kFrame);
    }

    float ShownHeading() const { return HeadingOf(brain->transform().forward()); }
    float AimHeading() const { return HeadingOf(brain->AimRotation() * Vec3::forward); }

    PhysicsWorld* physics = nullptr;
    Transform* target = nullptr;
    FreeLookCamera* freeLook = nullptr;
};

TEST_F(FreeLookFollow, ATrailingCameraSwingsRoundAfterItsOrbitAndSettlesWithoutOvershoot)
{
    freeLook->m_HeadingDamping = 0.2f;
    freeLook->m_XAxis.m_InputAxisValue = 0.6f;  // 72 degrees a second
    Run(2.0);
    const float orbit = freeLook->m_XAxis.Value;
    EXPECT_NEAR(144.0f, orbit, 1.5f);
    EXPECT_NEAR(orbit, AimHeading(), 0.01f) << "the aim is the orbit's own view";
    EXPECT_NEAR(2.0f * 0.2f * 72.0f, Mathf::DeltaAngle(ShownHeading(), orbit), 1.5f) << "the shown view trails";
    EXPECT_NEAR(ShownHeading(), freeLook->ShownHeading(), 0.01f);
    EXPECT_NEAR(6.0f, Vec3::Magnitude(brain->transform().position() - target->position()), 1e-3f)
        << "still on the orbit, only further round behind";

    freeLook->m_XAxis.m_InputAxisValue = 0.0f;
    float closest = 180.0f;
    for (int frame = 0; frame < 72; ++frame) {  // 1.2 s
        e.Frame(testing::kFrame);
        closest = std::fmin(closest, Mathf::DeltaAngle(ShownHeading(), orbit));
    }
    EXPECT_NEAR(orbit, ShownHeading(), 0.5f) << "behind again";
    EXPECT_GT(closest, -0.05f) << "and never swung past";
}

TEST_F(FreeLookFollow, WithoutDampingTheCameraShowsTheOrbitItAims)
{
    freeLook->m_XAxis.m_InputAxisValue = 0.6f;
    Run(1.0);
    EXPECT_NEAR(freeLook->m_XAxis.Value, ShownHeading(), 1e-3f);
    EXPECT_NEAR(freeLook->m_XAxis.Value, AimHeading(), 1e-3f);
}

TEST_F(FreeLookFollow, RealTimeEasingKeepsItsPaceInSlowMotion)
{
    struct Case {
        bool ignoreTimeScale;
        float left;  // degrees still to go after 0.4 s of real time from a 90 degree jump
    };
    // A critically damped jump with tau = 0.2 leaves (1 + t / tau) e^(-t / tau) to go: after 0.4 s
    // of real time 41%; on game time at 0.3 speed only 0.12 s have passed, 88% left.
    for (const Case c : {Case{true, 90.0f * 0.406f}, Case{false, 90.0f * 0.878f}}) {
        SCOPED_TRACE(c.ignoreTimeScale ? "real time" : "game time");
        freeLook->m_XAxis.Value = 0.0f;
        freeLook->m_HeadingDamping = 0.0f;
        e.time.timeScale = 1.0f;
        e.Frame(testing::kFrame);
        freeLook->m_HeadingDamping = 0.2f;
        freeLook->m_IgnoreTimeScale = c.ignoreTimeScale;
        e.time.timeScale = 0.3f;
        freeLook->m_XAxis.Value = 90.0f;
        Run(0.4);
        EXPECT_NEAR(c.left, Mathf::DeltaAngle(ShownHeading(), 90.0f), 2.0f);
    }
}

TEST_F(FreeLookFollow, TheLookAtOffsetRaisesTheAimSoARaisedOrbitLooksLevel)
{
    freeLook->m_Orbits = {{{6, 4}, {0.5f, 6}, {-2, 5}}};
    e.Frame(testing::kFrame);
    EXPECT_LT((brain->AimRotation() * Vec3::forward).y, -0.05f) << "looking down at the target";
    freeLook->m_LookAtOffset = {0, 0.5f, 0};
    e.Frame(testing::kFrame);
    EXPECT_NEAR(0.0f, (brain->AimRotation() * Vec3::forward).y, 1e-4f);
    EXPECT_NEAR(0.0f, brain->transform().forward().y, 1e-4f);
}

TEST_F(FreeLookFollow, AWallBetweenPullsTheCameraInAtOnceAndItEasesBackOutOnceClear)
{
    // The camera's orbit point is 6 m behind the target along -z; a wall stands 3.5 m behind it.
    BoxCollider& wall = e.CreateGameObject("Wall").AddComponent<BoxCollider>();
    wall.size = {10, 10, 1};
    wall.transform().localPosition = {0, 1, -4};
    wall.gameObject().setLayer(9);
    physics->SyncTransforms();

    e.Frame(testing::kFrame);
    EXPECT_NEAR(-6.0f, brain->transform().position().z, 1e-3f) << "no mask: the camera stands in the wall";

    freeLook->m_CollideAgainst = 1 << 9;
    freeLook->m_CameraRadius = 0.3f;
    freeLook->m_RecoverTime = 0.3f;
    e.Frame(testing::kFrame);
    EXPECT_NEAR(-3.2f, brain->transform().position().z, 0.02f) << "in front of the wall by its radius";
    EXPECT_TRUE(freeLook->Obstructed());
    EXPECT_FALSE(physics->CheckSphere(brain->transform().position(), 0.29f));
    EXPECT_NEAR(0.0f, (brain->AimRotation() * Vec3::forward).x, 1e-4f) << "the aim does not move";

    wall.gameObject().SetActive(false);
    e.Frame(testing::kFrame);
    const float first = -brain->transform().position().z;
    EXPECT_GT(first, 3.2f);
    EXPECT_LT(first, 3.4f) << "eases out, does not jump";
    Run(2.0);
    EXPECT_NEAR(-6.0f, brain->transform().position().z, 0.05f);
    Run(1.0);
    EXPECT_FALSE(freeLook->Obstructed()) << "all the way out";
}

TEST_F(FreeLookFollow, AHeadingEasesTheShortWayAcrossTheSeam)
{
    freeLook->m_XAxis.Value = 170.0f;
    freeLook->m_HeadingDamping = 0.0f;
    e.Frame(testing::kFrame);
    freeLook->m_HeadingDamping = 0.2f;
    freeLook->m_XAxis.Value = -170.0f;
    for (int frame = 0; frame < 90; ++frame) {
        e.Frame(testing::kFrame);
        const float shown = freeLook->ShownHeading();
        EXPECT_TRUE(shown >= 170.0f - 0.01f || shown <= -170.0f + 0.01f) << "went the long way: " << shown;
    }
    EXPECT_NEAR(-170.0f, freeLook->ShownHeading(), 0.5f);
}

}  // namespace
}  // namespace engine
