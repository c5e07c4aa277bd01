#include <gtest/gtest.h>

#include "camera/LookatCamera.h"
#include "engine/math/Quat.h"
#include "tests/camera/CameraWorld.h"

TEST(LookatCamera, FacesTheWayTheCameraFacesWhereverItStands)
{
    CameraWorld world;
    // No virtual camera, so the brain leaves its object where the test puts it.
    ASSERT_TRUE(world.Load("Gameplay", R"({"objects": [
      {"name": "MainCamera", "transform": {"position": [0, 5, -10], "rotation": [10, 40, 0]},
       "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {
         "CameraBrain": {"ref": "/MainCamera"}, "InitFromGameManager": false}}]},
      {"name": "Label", "transform": {"position": [3, 1, -2]}, "components": [{"type": "LookatCamera"}]}]})"))
        << world.lastError;
    engine::Transform& cam = world.Find("/MainCamera")->transform();
    engine::Transform& label = world.Find("/Label")->transform();

    world.Frames(1);
    EXPECT_LT(engine::Quat::Angle(label.rotation(), cam.rotation()), 1e-2f);

    cam.setEulerAngles(engine::Vector3(-20.0f, 200.0f, 0.0f));
    world.Frames(1);
    EXPECT_LT(engine::Quat::Angle(label.rotation(), cam.rotation()), 1e-2f);
}
