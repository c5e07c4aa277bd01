// The strike's framing: while a prey holds the game slowed, the camera shows the bird and its prey
// side by side (from behind the bird the prey would hide), the bird steers as before, and the
// gameplay camera and its blend come back when the game runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/StrikeCamera.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/camera/CameraWorld.h"

namespace {

using engine::Vec3;
using engine::Vector3;

constexpr float kLens = 50.0f;  // the strike's vertical field of view, degrees

// The bird at the origin looking along +z, its prey 1.5 m ahead, and a gameplay camera behind the
// bird at `chaseX` metres to the side (0: straight behind, where the bird covers the prey).
class StrikeWorld : public CameraWorld {
public:
    explicit StrikeWorld(float chaseX = 0.0f)
    {
        const std::string chase = "[" + std::to_string(chaseX) + ", 1.2, -5]";
        EXPECT_TRUE(Load("Strike", R"({"objects": [
          {"name": "Bird", "transform": {"position": [0, 0, 0]}, "children": [{"name": "Eye", "transform": {"position": [0, 0.6, 0]}}]},
          {"name": "Prey", "transform": {"position": [0, 0, 1.5]}, "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
          {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "fields": {"m_DefaultBlend": {"style": "Linear", "time": 0.7}}}]},
          {"name": "Chase", "transform": {"position": )" + chase + R"(}, "components": [{"type": "VirtualCamera", "fields": {
             "m_Priority": 10, "m_LookAt": {"ref": "/Bird/Eye"}}}]},
          {"name": "Strike", "components": [{"type": "StrikeCamera", "fields": {
             "m_Follow": {"ref": "/Bird"}, "m_FieldOfView": 50, "SteerBy": [{"ref": "/Chase"}],
             "Brain": {"ref": "/MainCamera"}}}]}]})"))
            << lastError;
        Frames(30);
    }
    engine::CameraBrain& brain() const { return *Find("/MainCamera")->GetComponent<engine::CameraBrain>(); }
    StrikeCamera& strike() const { return *Find("/Strike")->GetComponent<StrikeCamera>(); }
    engine::Component& prey() const { return *Find("/Prey")->GetComponent<engine::AudioSource>(); }
    void Real(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // Degrees between where the shown camera looks at `point` and its view's middle, across and up.
    Vector3 InView(const Vector3& point) const
    {
        const engine::CameraState& shot = brain().Output();
        const Vector3 local = engine::Quat::Inverse(shot.rotation) * (point - shot.position);
        return Vector3(std::atan2(local.x, local.z), std::atan2(local.y, local.z), local.z) * (180.0f / 3.14159265f);
    }
    // Degrees between the shown camera's lines to the bird's middle and to the prey.
    float Apart() const
    {
        const engine::CameraState& shot = brain().Output();
        const Vector3 toBird = Vec3::Normalized(Vector3(0, 0.6f, 0) - shot.position);
        const Vector3 toPrey = Vec3::Normalized(Vector3(0, 0.2f, 1.5f) - shot.position);
        return std::acos(std::clamp(Vec3::Dot(toBird, toPrey), -1.0f, 1.0f)) * (180.0f / 3.14159265f);
    }
};

TEST(StrikeCamera, WhileThePreyHoldsTheGameSlowedTheShotShowsItBesideTheBird)
{
    StrikeWorld w;
    EXPECT_LT(w.Apart(), 4.0f) << "from behind, the bird covers its prey";
    const engine::Quaternion steering = w.brain().AimRotation();

    w.engine.timeControl.SlowDown(w.prey(), 0.3f);
    w.Real(1.5);
    ASSERT_EQ(w.brain().ActiveVirtualCamera(), &w.strike());
    EXPECT_FALSE(w.brain().IsBlending()) << "the blend in is over within 1.5 s of real time";
    EXPECT_GT(w.Apart(), 15.0f) << "bird and prey apart in the picture";
    const float across = std::atan(std::tan(kLens * 0.5f * 3.14159265f / 180.0f) * 16.0f / 9.0f) * 180.0f / 3.14159265f;
    for (const Vector3& point : {Vector3(0, 0.6f, 0), Vector3(0, 0.2f, 1.5f), Vector3(0, 1.1f, 0)}) {
        const Vector3 seen = w.InView(point);
        EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
        EXPECT_LT(std::abs(seen.x), across * 0.8f) << "inside the picture's width";
        EXPECT_LT(std::abs(seen.y), kLens * 0.5f * 0.8f) << "inside its height";
    }
    EXPECT_LT(engine::Quat::Angle(w.brain().AimRotation(), steering), 0.5f) << "the bird steers by the gameplay view";
}

TEST(StrikeCamera, TheGameplayCameraAndItsBlendComeBackWhenTheGameRunsAgain)
{
    StrikeWorld w;
    w.engine.timeControl.SlowDown(w.prey(), 0.3f);
    w.Real(1.5);
    ASSERT_TRUE(w.strike().framing);
    w.engine.timeControl.Release(w.prey());
    w.Real(0.1);
    EXPECT_FALSE(w.strike().framing);
    EXPECT_TRUE(w.brain().IsBlending()) << "it eases back";
    w.Real(1.0);
    EXPECT_EQ(w.brain().ActiveVirtualCamera(), w.Find("/Chase")->GetComponent<engine::VirtualCamera>());
    EXPECT_EQ(w.brain().m_DefaultBlend, engine::CameraBlendDefinition(engine::CameraBlendDefinition::Style::Linear, 0.7f))
        << "the blend the brain had before";
}

TEST(StrikeCamera, TheShotStaysOnTheSideTheCameraWasOn)
{
    for (const float chaseX : {-3.0f, 3.0f}) {
        StrikeWorld w(chaseX);
        w.engine.timeControl.SlowDown(w.prey(), 0.3f);
        w.Real(1.5);
        EXPECT_GT(w.brain().Output().position.x * chaseX, 0.0f) << "the gameplay camera at x " << chaseX;
    }
}

}  // namespace
