#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "tests/missions/MissionWorld.h"

namespace {

// A marker's beam, 30 m up from (10, 0, 0), seen by the camera brain from a shot moved around it:
// full from 20 m off the beam, gone within 6 m of any point of it, the foot and the top included.
TEST(MarkerBeam, FadesOutAsTheCameraComesNearAnyPointOfTheBeam)
{
    MissionWorld world;
    ASSERT_TRUE(world.Load("Gameplay", R"({"objects": [
      {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "Shot", "components": [{"type": "VirtualCamera"}]},
      {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {
         "CameraBrain": {"ref": "/MainCamera"}, "InitFromGameManager": false}}]},
      {"name": "Marker", "transform": {"position": [10, 0, 0]}, "components": [
        {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 30, 0]], "useWorldSpace": false}},
        {"type": "MarkerBeam", "fields": {"FadeNear": 6, "FadeFar": 20}}]}]})"))
        << world.lastError;
    const engine::LineRenderer& beam = world.Get<engine::LineRenderer>("/Marker");
    engine::Transform& shot = world.Find("/Shot")->transform();
    const struct {
        const char* where;
        engine::Vector3 camera;
        float alpha;
    } cases[] = {
        {"far off", {10, 2, -40}, 1.0f},
        {"20 m off its middle", {30, 15, 0}, 1.0f},
        {"13 m off", {10, 5, 13}, 0.5f},
        {"beside its foot", {13, 1, 0}, 0.0f},
        {"just over its top", {10, 33, 0}, 0.0f},
        {"high over its top", {10, 45, 0}, 0.64f},
    };
    for (const auto& c : cases) {
        shot.setPosition(c.camera);
        world.Frames(2);
        EXPECT_NEAR(c.alpha, beam.floats.Get("_Alpha", 1.0f), 0.01f) << c.where;
    }
}

}  // namespace
