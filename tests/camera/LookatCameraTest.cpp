/*
 * Checks that objects carrying LookatCamera end a frame with the rendering camera's rotation while
 * that camera is being turned. Turner rotates the virtual camera in Update, the brain passes that
 * pose to MainCamera, and both watchers must match it within the same call to Frames. They stand
 * far apart, so a rotation that depended on position would show.
 */
#include <gtest/gtest.h>

#include "camera/LookatCamera.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "tests/camera/CameraWorld.h"

namespace {

// Turns its object every Update: a virtual camera in a turning shot that tilts as it goes.
class Turner : public engine::Component {
public:
    float yaw = 40.0f;
    float pitch = -30.0f;
    void Update() override
    {
        // After n updates yaw is 40 + 5n and pitch is -30 + 2n, so the first update already
        // replaces the rotation given in the scene.
        yaw += 5.0f;
        pitch += 2.0f;
        transform().setEulerAngles(engine::Vector3(pitch, yaw, 0.0f));
    }
    static void describe(engine::TypeBuilder<Turner>&) {}
};

}  // namespace

TEST(LookatCamera, FacesTheWayTheMovingCameraFacesInTheSameFrameWhereverItStands)
{
    CameraWorld world;
    world.engine.registry.Add<Turner>("Turner");
    // The brain places the rendering camera on the turning virtual camera after LateUpdate.
    ASSERT_TRUE(world.Load("Gameplay", R"({"objects": [
      {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Shot", "transform": {"position": [0, 5, -10], "rotation": [10, 40, 0]},
       "components": [{"type": "VirtualCamera"}, {"type": "Turner"}]},
      {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {
         "CameraBrain": {"ref": "/MainCamera"}, "InitFromGameManager": false}}]},
      {"name": "Near", "transform": {"position": [3, 1, -2]}, "components": [{"type": "LookatCamera"}]},
      {"name": "Far", "transform": {"position": [-40, 12, 60]}, "components": [{"type": "LookatCamera"}]}]})"))
        << world.lastError;
    const engine::Transform& cam = world.Find("/MainCamera")->transform();
    // Lets the brain place the camera once before the first `before` is taken.
    world.Frames(1);
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        const engine::Quaternion before = cam.rotation();
        world.Frames(1);
        // Yaw of 5 and pitch of 2 degrees combine to about 5.4, so a watcher one frame behind
        // would far exceed the 0.01 limit below.
        ASSERT_GT(engine::Quat::Angle(cam.rotation(), before), 4.0f);  // the camera did turn this frame
        for (const char* label : {"/Near", "/Far"})
            EXPECT_LT(engine::Quat::Angle(world.Find(label)->transform().rotation(), cam.rotation()), 1e-2f) << label;
    }
}
