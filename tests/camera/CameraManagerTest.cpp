#include <gtest/gtest.h>

#include <string>

#include "camera/CameraManager.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/camera/CameraWorld.h"

namespace {

using engine::Mathf;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Signed change of an angle in degrees, robust to the [0, 360) read-back wrapping.
float Turned(float from, float to)
{
    return Mathf::DeltaAngle(from, to);
}

}  // namespace

TEST(CameraManagerInit, DetachesThePivotKeepingItsPlacementThenKeepsItOnTheBirdPlusTheOffset)
{
    for (const bool fromGameManager : {true, false}) {
        SCOPED_TRACE(fromGameManager ? "initialised by the game manager" : "initialised at start");
        CameraWorld world;
        ASSERT_TRUE(world.LoadRig(std::string(R"("InitFromGameManager": )") + (fromGameManager ? "true" : "false")))
            << world.lastError;
        Kest::CameraManager& manager = world.manager();
        world.StartWithoutStepping();

        engine::Transform& pivot = world.pivot();
        EXPECT_EQ(pivot.parent(), nullptr);
        // The bird faces +x, so its local (0, 2, -1) lies at world (9, 2, 5); the pivot stays there.
        ExpectNear(pivot.position(), Vector3(9, 2, 5));
        EXPECT_NEAR(pivot.eulerAngles().y, 90.0f, 1e-3f);
        ExpectNear(manager.FollowTargetOffset, Vector3(0, 2, -1));
        EXPECT_EQ(manager.camera.get(), world.Find("/MainCamera")->GetComponent<engine::Camera>());
        EXPECT_EQ(manager.Controller.get(), &world.controls());
        for (const char* name : {"FreeA", "FreeB"}) {
            EXPECT_EQ(world.freeLook(name).m_XAxis.m_InputAxisName, "") << name;
            EXPECT_EQ(world.freeLook(name).m_YAxis.m_InputAxisName, "") << name;
        }

        // The offset is a world-space one: it does not turn with the bird.
        world.bird().localPosition = Vector3(20, 0, 0);
        world.Frames(2);
        ExpectNear(pivot.position(), Vector3(20, 2, -1));
    }
}

TEST(CameraManagerLook, PushesTheSmoothedLookAxesToEveryFreeLook)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.StartWithoutStepping();
    // Left at the look area's own smoothing (20 units per second): one 0.02 s frame gets 0.4 of the way.
    world.engine.input.SetAxis("Mouse X", 1.0f);
    world.engine.input.SetAxis("Mouse Y", -0.5f);
    world.Frames(1, 0.02);
    EXPECT_NEAR(world.manager().x, 0.4f, 1e-5f);
    EXPECT_NEAR(world.manager().y, -0.4f, 1e-5f);
    for (const char* name : {"FreeA", "FreeB"}) {
        EXPECT_NEAR(world.freeLook(name).m_XAxis.m_InputAxisValue, 0.4f, 1e-5f) << name;
        EXPECT_NEAR(world.freeLook(name).m_YAxis.m_InputAxisValue, -0.4f, 1e-5f) << name;
    }
}

TEST(CameraManagerLook, ThePivotTurnsByTheStepFigureOncePerPhysicsStep)
{
    struct Case {
        const char* fields;
        float degreesPerStep;
    };
    // 0.02 s steps: smoothing 10 covers 10 * 0.02 = 0.2 of the 1.5 degree increment each step.
    const Case cases[] = {{R"("m_TurnSmoothing": 0)", 1.5f}, {R"("m_TurnSmoothing": 10)", 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        CameraWorld world;
        ASSERT_TRUE(world.LoadRig(c.fields)) << world.lastError;
        world.StartWithoutStepping();
        world.Look(1.0f, 0.0f);
        engine::Transform& pivot = world.pivot();
        // 0.04 s frames hold two physics steps each: a per-frame turn would come out at half.
        for (int frame = 0; frame < 5; ++frame) {
            const float before = pivot.eulerAngles().y;
            world.Frames(1, 0.04);
            EXPECT_NEAR(Turned(before, pivot.eulerAngles().y), 2.0f * c.degreesPerStep, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(Turned(0.0f, pivot.eulerAngles().x), 0.0f, 1e-3f);
        }
        EXPECT_NEAR(world.manager().m_LookAngle, 1.5f, 1e-6f);  // an increment, not a running total
    }
}

TEST(CameraManagerLook, PitchIsHeldBetweenTwentyUpAndSeventyDownWithoutRoll)
{
    struct Case {
        float pitch;
        float expected;
    };
    const Case cases[] = {{75.0f, 70.0f}, {300.0f, 340.0f}, {350.0f, 350.0f}, {30.0f, 30.0f}, {89.0f, 70.0f},
                          {271.0f, 340.0f}};
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.StartWithoutStepping();
    engine::Transform& pivot = world.pivot();
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        pivot.setLocalEulerAngles(Vector3(c.pitch, 40.0f, 0.0f));
        world.Frames(1, 0.02);  // one step without look input
        const Vector3 euler = pivot.localEulerAngles();
        EXPECT_NEAR(Turned(c.expected, euler.x), 0.0f, 1e-3f);
        EXPECT_NEAR(Turned(40.0f, euler.y), 0.0f, 1e-3f);
        EXPECT_NEAR(Turned(0.0f, euler.z), 0.0f, 1e-3f);
    }

    // Stick down with the pivot turned to +x: it pitches about its own sideways axis, 1.5 degrees a step.
    pivot.setLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    world.Look(0.0f, -1.0f);
    world.Frames(10, 0.02);
    Vector3 euler = pivot.localEulerAngles();
    EXPECT_NEAR(Turned(15.0f, euler.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Turned(90.0f, euler.y), 0.0f, 1e-3f);

    // Down and sideways at once for a second: the pitch stops at 70 and the pivot never rolls,
    // although turning about its own up axis while pitched would roll it.
    world.Look(1.0f, -1.0f);
    world.Frames(50, 0.02);
    euler = pivot.localEulerAngles();
    EXPECT_NEAR(Turned(70.0f, euler.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Turned(0.0f, euler.z), 0.0f, 1e-3f);
}

TEST(CameraManagerLook, WithoutControlEveryFreeLookGetsZeroEveryStepAndThePivotHolds)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.StartWithoutStepping();
    world.controls().canControl = false;
    world.Look(1.0f, 1.0f);  // the stick is held throughout
    const engine::Quaternion held = world.pivot().rotation();
    for (int step = 0; step < 5; ++step) {
        // Something else writes into the free-looks between steps; the next step zeroes it again.
        for (const char* name : {"FreeA", "FreeB"}) {
            world.freeLook(name).m_XAxis.m_InputAxisValue = 7.0f;
            world.freeLook(name).m_YAxis.m_InputAxisValue = 7.0f;
        }
        world.Frames(1, 0.02);
        for (const char* name : {"FreeA", "FreeB"}) {
            EXPECT_EQ(world.freeLook(name).m_XAxis.m_InputAxisValue, 0.0f) << name << " step " << step;
            EXPECT_EQ(world.freeLook(name).m_YAxis.m_InputAxisValue, 0.0f) << name << " step " << step;
        }
        EXPECT_EQ(world.manager().x, 0.0f);
        EXPECT_EQ(world.manager().y, 0.0f);
    }
    EXPECT_LT(engine::Quat::Angle(held, world.pivot().rotation()), 1e-3f);

    world.controls().canControl = true;
    world.Frames(1, 0.02);
    EXPECT_EQ(world.freeLook("FreeA").m_XAxis.m_InputAxisValue, 1.0f);
}

TEST(CameraManagerLook, DisabledItStopsTickingAndReEnabledItTicksOncePerStep)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.StartWithoutStepping();
    engine::Transform& pivot = world.pivot();
    world.Look(1.0f, 0.0f);
    world.Frames(1, 0.02);

    world.manager().setEnabled(false);
    world.Look(-1.0f, 0.0f);
    const float yaw = pivot.eulerAngles().y;
    world.Frames(3, 0.02);
    EXPECT_EQ(world.freeLook("FreeA").m_XAxis.m_InputAxisValue, 1.0f);  // the last value pushed stays
    EXPECT_NEAR(Turned(yaw, pivot.eulerAngles().y), 0.0f, 1e-4f);

    world.manager().setEnabled(true);
    world.Frames(1, 0.02);
    EXPECT_NEAR(Turned(yaw, pivot.eulerAngles().y), -1.5f, 1e-3f);
    EXPECT_EQ(world.freeLook("FreeA").m_XAxis.m_InputAxisValue, -1.0f);
}

TEST(CameraManagerReset, LooksAlongTheBirdAndPutsEveryFreeLookOnItsSignedYaw)
{
    struct Case {
        float birdYaw;
        float heading;
    };
    const Case cases[] = {{270.0f, -90.0f}, {45.0f, 45.0f}, {200.0f, -160.0f}};
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.StartWithoutStepping();
    engine::Transform& pivot = world.pivot();
    for (const Case& c : cases) {
        SCOPED_TRACE("bird yaw " + std::to_string(c.birdYaw));
        world.bird().setLocalEulerAngles(Vector3(0.0f, c.birdYaw, 0.0f));
        // Pivot straight above the bird, pitched and turned away.
        pivot.setPosition(world.bird().position() + Vector3(0, 2, 0));
        pivot.setLocalEulerAngles(Vector3(30.0f, 10.0f, 0.0f));
        world.manager().CameraResetBack();

        for (const char* name : {"FreeA", "FreeB"})
            EXPECT_NEAR(world.freeLook(name).m_XAxis.Value, c.heading, 1e-3f) << name;
        // Turned about the vertical only: it faces the bird's way, level.
        ExpectNear(pivot.forward(), world.bird().forward(), 1e-4f);
    }
}

TEST(CameraManagerBrain, BlendAndUpdateMethodChangesLastUntilTheNextChange)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.Frames(2);
    Kest::CameraManager& manager = world.manager();
    engine::CameraBrain& brain = *world.Find("/MainCamera")->GetComponent<engine::CameraBrain>();

    engine::CameraBlendDefinition custom(engine::CameraBlendDefinition::Style::Custom, 0.5f);
    custom.m_CustomCurve = {{0.0f, 0.0f}, {0.3f, 0.8f}, {1.0f, 1.0f}};
    manager.BlendModeChange(custom);
    manager.ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod::FixedUpdate);
    world.Frames(10);
    // A switch of live camera uses it, and it is still the default afterwards.
    world.Find("/FreeB")->SetActive(false);
    world.Frames(10);
    EXPECT_EQ(brain.ActiveBlend(), custom);
    EXPECT_EQ(brain.m_DefaultBlend, custom);
    EXPECT_EQ(brain.m_UpdateMethod, engine::CameraBrain::UpdateMethod::FixedUpdate);

    const engine::CameraBlendDefinition cut(engine::CameraBlendDefinition::Style::Cut, 0.0f);
    manager.BlendModeChange(cut);
    manager.ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod::SmartUpdate);
    world.Frames(3);
    EXPECT_EQ(brain.m_DefaultBlend, cut);
    EXPECT_EQ(brain.m_UpdateMethod, engine::CameraBrain::UpdateMethod::SmartUpdate);
}

TEST(CameraManagerBrain, ShakeStartsOneImpulseFromTheConfiguredSource)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    world.Frames(2);
    auto* system = world.engine.GetSystem<engine::CameraSystem>();
    const double now = engine::CameraSystem::Clock(world.engine);
    world.manager().Shake();
    // Just after the call the camera is off its rest; after the source's 0.5 s the shake is gone.
    EXPECT_GT(engine::Vec3::Magnitude(system->ImpulseOffset(now + 0.01)), 0.0f);
    EXPECT_EQ(engine::Vec3::Magnitude(system->ImpulseOffset(now + 0.6)), 0.0f);

    world.manager().DefaultCameraShaker = nullptr;
    world.manager().Shake();  // nothing configured: nothing happens
    EXPECT_EQ(engine::Vec3::Magnitude(system->ImpulseOffset(now + 0.6)), 0.0f);
}

TEST(CameraManagerInstance, IsTheSceneManagerAndIsFoundAgainAfterASceneChange)
{
    CameraWorld world;
    ASSERT_TRUE(world.LoadRig()) << world.lastError;
    EXPECT_EQ(Kest::CameraManager::Instance(world.engine), &world.manager());
    ASSERT_TRUE(world.Load("Other", R"({"objects": [{"name": "Second", "components": [{"type": "Kest::CameraManager"}]}]})"))
        << world.lastError;
    EXPECT_EQ(Kest::CameraManager::Instance(world.engine),
              world.Find("/Second")->GetComponent<Kest::CameraManager>());
}

// The bird reaches the camera through ICameraRig: any manager it finds answers with the brain of
// CameraManager.Instance, which follows a brain assigned later.
TEST(CameraManagerRig, AnswersWithTheInstancesBrainWhereverItIsAsked)
{
    CameraWorld world;
    ASSERT_TRUE(world.Load("Gameplay", R"({"objects": [
      {"name": "First", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Second", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {"InitFromGameManager": false}}]},
      {"name": "Spare", "components": [{"type": "Kest::CameraManager", "fields": {
         "CameraBrain": {"ref": "/First"}, "InitFromGameManager": false}}]}]})"))
        << world.lastError;
    world.Frames(1);
    Kest::CameraManager& live = *Kest::CameraManager::Instance(world.engine);
    Kest::CameraManager& spare = *world.Find("/Spare")->GetComponent<Kest::CameraManager>();
    ASSERT_EQ(&live, world.Find("/Rig")->GetComponent<Kest::CameraManager>());
    engine::Ref<engine::Component> found;
    EXPECT_EQ(Kest::ICameraRig::GameplayBrain(world.engine, found), nullptr);  // the Instance has no brain yet
    live.CameraBrain = world.Find("/Second")->GetComponent<engine::CameraBrain>();
    EXPECT_EQ(Kest::ICameraRig::GameplayBrain(world.engine, found), live.CameraBrain.get());
    EXPECT_EQ(static_cast<const Kest::ICameraRig&>(spare).GameplayCameraBrain(), live.CameraBrain.get());
}
