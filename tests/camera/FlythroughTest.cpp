#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/Flythrough.h"
#include "engine/camera/Camera.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/camera/CameraWorld.h"

namespace {

using engine::Vector3;

// The fly-through camera turned to face +x, a lens at 60 degrees and an unturned sun.
struct FlythroughScene : ::testing::Test {
    CameraWorld world;
    Flythrough* fly = nullptr;
    engine::Camera* lens = nullptr;
    engine::Transform* sun = nullptr;

    FlythroughScene()
    {
        const bool loaded = world.Load("Desk", R"({"objects": [
          {"name": "Fly", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Flythrough", "fields": {
             "mycamera": {"ref": "/Lens"}, "sun": {"ref": "/Sun"}, "defaultFov": 50,
             "sunX": 30, "sunY": 60, "sunZ": 0}}]},
          {"name": "Lens", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
          {"name": "Sun"}]})");
        EXPECT_TRUE(loaded) << world.lastError;
        fly = world.Find("/Fly")->GetComponent<Flythrough>();
        lens = world.Find("/Lens")->GetComponent<engine::Camera>();
        sun = &world.Find("/Sun")->transform();
        for (const char* axis : {"Vertical", "Horizontal"})
            world.engine.input.SetSensitivity(axis, 1e6f);  // the axes reach their value in one frame
    }
    // One 1/30 s frame with these inputs; returns the movement in the camera's own axes (right, up, forward).
    Vector3 MoveOneFrame(float v, float h, const std::vector<const char*>& keys)
    {
        engine::TouchControls& input = world.engine.input;
        input.SetAxis("Vertical", v);
        input.SetAxis("Horizontal", h);
        for (const char* key : keys)
            input.SetKeyHeld(key, true);
        engine::Transform& t = fly->transform();
        const Vector3 before = t.position();
        world.Frames(1, 1.0 / 30.0);
        const Vector3 moved = t.position() - before;
        for (const char* key : keys)
            input.SetKeyHeld(key, false);
        return Vector3(engine::Vec3::Dot(moved, t.right()), engine::Vec3::Dot(moved, t.up()),
                       engine::Vec3::Dot(moved, t.forward()));
    }
};

}  // namespace

TEST_F(FlythroughScene, StartSetsTheDefaultFieldOfViewAndConfinesTheCursor)
{
    using Lock = engine::TouchControls::CursorLock;
    const engine::TouchControls& input = world.engine.input;
    // Loaded but not started: the lens and the pointer are as the scene and the window had them.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f);
    EXPECT_EQ(input.cursorLock(), Lock::None);
    EXPECT_TRUE(input.cursorVisible());

    world.Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50.0f);
    EXPECT_EQ(input.cursorLock(), Lock::Confined);  // what the window is asked to do with the pointer
    EXPECT_FALSE(input.cursorVisible());
}

TEST_F(FlythroughScene, MovesAFixedDistancePerFrameByInputAndModifierKeys)
{
    struct Case {
        const char* name;
        float v, h;
        std::vector<const char*> keys;
        Vector3 moved;  // right, up, forward; metres per frame
        float speed;
    };
    const float d = 0.07f / 1.5f;
    const std::vector<Case> cases = {
        {"forward", 1, 0, {}, {0, 0, 0.07f}, 0.07f},
        {"back-left", 0, -1, {}, {-0.07f, 0, 0}, 0.07f},
        {"half stick", 0.5f, 0, {}, {0, 0, 0.035f}, 0.07f},
        {"diagonal", 1, 1, {}, {d, 0, d}, 0.07f},
        {"diagonal, half stick", -0.5f, 1, {}, {d, 0, -0.5f * d}, 0.07f},
        {"run", 1, 0, {"left shift"}, {0, 0, 0.3f}, 0.3f},
        {"dash", 1, 0, {"left alt"}, {0, 0, 2.0f}, 2.0f},
        {"run beats dash", 1, 0, {"left shift", "left alt"}, {0, 0, 0.3f}, 0.3f},
        {"rise", 0, 0, {"space"}, {0, 0.07f * 0.07f, 0}, 0.07f},
        {"sink while dashing", 0, 0, {"left ctrl", "left alt"}, {0, -2.0f * 0.06f, 0}, 2.0f},
    };
    world.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 moved = MoveOneFrame(c.v, c.h, c.keys);
        EXPECT_NEAR(moved.x, c.moved.x, 1e-5f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-5f);
        EXPECT_NEAR(moved.z, c.moved.z, 1e-5f);
        EXPECT_FLOAT_EQ(fly->moveSpeed, c.speed);
    }
}

TEST_F(FlythroughScene, FieldOfViewKeysStepPerFrameAndNRestoresTheDefault)
{
    world.Frames(1);
    engine::TouchControls& input = world.engine.input;
    input.SetKeyHeld("v", true);
    world.Frames(100);
    input.SetKeyHeld("v", false);
    EXPECT_NEAR(lens->fieldOfView, 20.0f, 1e-3f);

    input.SetKeyHeld("b", true);
    world.Frames(10, 1.0 / 20.0);  // longer frames change nothing: the step is per frame
    input.SetKeyHeld("b", false);
    EXPECT_NEAR(lens->fieldOfView, 23.0f, 1e-3f);

    input.PressKey("n");
    world.Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50.0f);
}

TEST_F(FlythroughScene, SunKeysTurnItAboutWorldAxesAndTRestoresItsAngles)
{
    struct Case {
        const char* key;
        Vector3 axis;
        float degrees;  // after 10 frames
    };
    const Case cases[] = {{"e", {0, 1, 0}, 1.0f}, {"q", {0, 1, 0}, -1.0f}, {"z", {1, 0, 0}, -1.0f}, {"x", {1, 0, 0}, 1.0f}};
    world.Frames(1);
    engine::TouchControls& input = world.engine.input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Start from a turned sun so that a turn about its own axes would show.
        const engine::Quaternion start = engine::Quat::Euler(0.0f, 90.0f, 0.0f);
        sun->setRotation(start);
        input.SetKeyHeld(c.key, true);
        world.Frames(10);
        input.SetKeyHeld(c.key, false);
        const engine::Quaternion expected = engine::Quat::AngleAxis(c.degrees, c.axis) * start;
        EXPECT_LT(engine::Quat::Angle(sun->rotation(), expected), 1e-2f);
    }

    input.PressKey("t");
    world.Frames(1);
    EXPECT_LT(engine::Quat::Angle(sun->rotation(), engine::Quat::Euler(30.0f, 60.0f, 0.0f)), 1e-2f);
}
