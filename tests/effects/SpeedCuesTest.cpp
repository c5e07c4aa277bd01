// The cues of speed above cruise: lenses that widen and ease back, a blur that lasts while the bird
// is fast, and wind streaks that rush past the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/EffectsComponents.h"
#include "effects/RadialBlur.h"
#include "effects/SpeedCues.h"
#include "effects/WindStreaks.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using engine::Vector3;

// A weightless bird body, two lenses (60 and 70 degrees), a blur with its material, the cues and
// the streaks; the camera object sits 6 m behind the bird and the test keeps it there.
class SpeedCuesTest : public ::testing::Test {
protected:
    TestWorld world;
    // These pointers refer to objects owned by the scene in `world`; they are filled in by SetUp()
    // and stay null if loading fails.
    engine::Rigidbody* body = nullptr;
    SpeedCues* cues = nullptr;
    WindStreaks* streaks = nullptr;
    engine::Transform* camera = nullptr;

    void SetUp() override
    {
        // The component types and both systems are added before loading, because the scene text
        // names those types.
        EffectsComponents::Register(world.engine.registry);
        world.engine.AddSystem<engine::PhysicsWorld>();
        world.engine.AddSystem<engine::CameraSystem>();
        // SetUp() returns void, so the fatal form can be used: if the scene does not load,
        // GoogleTest skips the test body and the null pointers are not reached.
        ASSERT_TRUE(world.Load("Speed", R"({"objects": [
          {"name": "Bird", "transform": {"position": [0, 50, 0]},
           "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
          {"name": "Camera", "transform": {"position": [0, 50, -6]}},
          {"name": "Near", "components": [{"type": "VirtualCamera", "fields": {"m_FieldOfView": 60}}]},
          {"name": "Wide", "components": [{"type": "VirtualCamera", "fields": {"m_FieldOfView": 70}}]},
          {"name": "BlurMaterial", "components": [{"type": "ScreenMaterial", "fields": {"shader": "RadialBlur"}}]},
          {"name": "Cues", "components": [
            {"type": "RadialBlur", "fields": {"URP": true, "blurAMount": 0,
                                              "blurMaterial": {"ref": "/BlurMaterial", "component": "ScreenMaterial"}}},
            {"type": "SpeedCues", "fields": {"Body": {"ref": "/Bird", "component": "Rigidbody"},
               "Cameras": [{"ref": "/Near", "component": "VirtualCamera"}, {"ref": "/Wide", "component": "VirtualCamera"}],
               "Blur": {"ref": "/Cues", "component": "RadialBlur"}}},
            {"type": "WindStreaks", "fields": {"Body": {"ref": "/Bird", "component": "Rigidbody"},
               "Camera": {"ref": "/Camera"}, "Count": 16}}]}
        ]})")) << world.lastError;
        body = world.Find("/Bird")->GetComponent<engine::Rigidbody>();
        cues = world.Find("/Cues")->GetComponent<SpeedCues>();
        streaks = world.Find("/Cues")->GetComponent<WindStreaks>();
        camera = &world.Find("/Camera")->transform();
        world.Frames(1);
    }

    // Flies straight along +z at `speed` m/s for `seconds`, the camera following.
    void Fly(float speed, float seconds)
    {
        // Rounds to whole frames of 1/60 s, so a product that lands just under a whole number does
        // not lose a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            // Set again before each frame, so the speed the cues read stays at the wanted value
            // whatever the last frame did to the body.
            body->setVelocity(Vector3(0, 0, speed));
            world.Frames(1);
            // Moved after the frame, once the bird has its new position. The camera keeps the
            // bird's x and y, so its line of sight along z is also the line of flight.
            camera->setPosition(body->transform().position() + Vector3(0, 0, -6));
        }
    }
    float Lens(const char* path) const
    {
        return world.Find(path)->GetComponent<engine::VirtualCamera>()->m_FieldOfView;
    }
    // Reads the value that reached the material, which is not the same as the blur component's own
    // `blurAMount`: the lasting blur shows here while that field is 0.
    float BlurShown() const
    {
        return world.Find("/BlurMaterial")->GetComponent<engine::ScreenMaterial>()->GetFloat("_EffectAmount");
    }
};

TEST_F(SpeedCuesTest, TheShareOfTheWayFromCruiseToBoostSetsTheCue)
{
    struct Case {
        float speed;
        float fraction;
    };
    // The share runs from 20 m/s to 60 m/s: 30 gives (30 - 20) / (60 - 20) = 0.25 and 40 gives
    // 0.5. Speeds outside that span are held at 0 and 1, as the cases 0 and 90 check.
    for (const Case c : {Case{0, 0}, Case{20, 0}, Case{30, 0.25f}, Case{40, 0.5f}, Case{60, 1}, Case{90, 1}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_FLOAT_EQ(c.fraction, cues->FractionOf(c.speed));
    }
}

TEST_F(SpeedCuesTest, TheLensesWidenWithinASecondOfBoostAndAreBackWithinASecondOfItsEnd)
{
    Fly(20.0f, 1.0f);
    EXPECT_FLOAT_EQ(60.0f, Lens("/Near")) << "nothing at cruise";
    EXPECT_FLOAT_EQ(0.0f, BlurShown());

    Fly(60.0f, 1.0f);
    // Full widening is 15 degrees, from 60 to 75, so 72 means that at least 12 of the 15, or 80
    // percent, are there after one second.
    EXPECT_GE(Lens("/Near"), 72.0f);
    EXPECT_LE(Lens("/Near"), 75.0f);
    // The widening is added in degrees, not scaled. A factor that takes 60 to 75 would take 70 to
    // 87.5, and the gap between the lenses would no longer be 10.
    EXPECT_NEAR(Lens("/Near") + 10.0f, Lens("/Wide"), 1e-3f) << "every lens widens by as much";
    // The same 80 percent as for the lens: 0.12 of the full 0.15.
    EXPECT_GT(BlurShown(), 0.12f) << "a blur that lasts while boosting";
    Fly(60.0f, 2.0f);
    EXPECT_NEAR(75.0f, Lens("/Near"), 0.01f);
    EXPECT_NEAR(0.15f, BlurShown(), 1e-3f);

    Fly(20.0f, 1.0f);
    EXPECT_NEAR(60.0f, Lens("/Near"), 1.0f);
    EXPECT_LT(BlurShown(), 0.01f) << "and fades when the boost ends";
}

// Sixty frames at a time scale of 0.3 are only 0.3 s of game time. The bound is the one used at
// normal speed, so the easing has to follow real time.
TEST_F(SpeedCuesTest, SlowMotionDoesNotSlowTheLens)
{
    world.engine.time.timeScale = 0.3f;
    Fly(60.0f, 1.0f);
    EXPECT_GE(Lens("/Near"), 72.0f);
}

TEST_F(SpeedCuesTest, ABurstStillFlaresAboveTheLastingBlurAndFadesBackToIt)
{
    Fly(60.0f, 2.0f);
    auto* blur = world.Find("/Cues")->GetComponent<RadialBlur>();
    blur->Blur();
    world.Frames(1);
    // Three times the lasting 0.15, so the flare cannot be mistaken for the blur that boosting
    // alone gives.
    EXPECT_GT(BlurShown(), 0.45f);
    // Flying on at boost keeps the lasting blur at its full value while the burst dies away;
    // slowing down here would fade both.
    Fly(60.0f, 0.5f);
    EXPECT_NEAR(0.15f, BlurShown(), 1e-3f) << "the burst is over; the lasting blur stays";
    // The burst's own amount has returned to 0 although 0.15 is still shown, so the two parts are
    // kept apart and a burst leaves nothing behind.
    EXPECT_FLOAT_EQ(0.0f, blur->blurAMount);
}

TEST_F(SpeedCuesTest, StreaksStreamPastTheCameraAtBoostAlongTheFlightClearOfTheMiddle)
{
    Fly(20.0f, 1.0f);
    // `spawned` is checked here rather than `live`, so that a streak that came and went during the
    // second would also be noticed.
    EXPECT_EQ(0, streaks->spawned) << "none at cruise";

    Fly(60.0f, 1.0f);
    EXPECT_GT(streaks->live, 8);
    EXPECT_LE(streaks->live, 16);
    int checked = 0;
    // The streaks are line renderers on the same object as the component that makes them, so they
    // are found among its components by type.
    for (const auto& component : world.Find("/Cues")->components()) {
        const auto* line = dynamic_cast<const engine::LineRenderer*>(component.get());
        // Lines that are not showing have an alpha of 0 and are passed over; a line with no alpha
        // set counts as not showing.
        if (!line || line->floats.Get("_Alpha", 0.0f) <= 0.0f)
            continue;
        ++checked;
        ASSERT_EQ(2, line->positionCount());
        // Positive z here means that point 0 is the end further along the flight. At 60 m/s the
        // length is 60 * 0.06 = 3.6 m.
        const Vector3 along = line->positions[0] - line->positions[1];
        EXPECT_NEAR(60.0f * 0.06f, along.z, 1e-3f) << "as long as the bird flies in 0.06 s, along its flight";
        EXPECT_NEAR(0.0f, Vec3::Magnitude(Vector3(along.x, along.y, 0)), 1e-3f);
        const Vector3 fromAxis = line->positions[0] - camera->position();
        // Leaves z out, so this is the distance from the line of flight through the camera,
        // wherever along it the streak is. It has to lie between 2.5 m and 9 m.
        const float offAxis = Vec3::Magnitude(Vector3(fromAxis.x, fromAxis.y, 0));
        EXPECT_GE(offAxis, 2.5f - 1e-3f) << "the middle, where the bird is, stays clear";
        EXPECT_LE(offAxis, 9.0f + 1e-3f);
    }
    // Ties the loop to the component's own count. Without it the checks above would pass even if
    // no visible line had been found.
    EXPECT_EQ(streaks->live, checked);

    Fly(20.0f, 1.0f);
    EXPECT_EQ(0, streaks->live) << "they run out once the boost ends";
}

}  // namespace
