/*
 * Drives the fly-through camera with simulated desktop keys and checks its movement, field of
 * view, sun rotation and hold on the cursor. The fixture loads a camera, a lens and a sun, and its
 * Frames latches the keys before each engine frame, so a key change takes effect in the next frame
 * stepped. Movement, zoom and sun turns are expected to be fixed amounts per frame, which is why
 * several tests vary the frame length or count frames instead of seconds.
 */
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

// The fly-through camera turned to face +x, a lens at 60 degrees and an unturned sun. Keys are the
// desktop's raw keys, latched before each frame as the window does.
struct FlythroughScene : ::testing::Test {
    CameraWorld world;
    Flythrough* fly = nullptr;
    engine::Camera* lens = nullptr;
    engine::Transform* sun = nullptr;
    // Refers into `world`, so it must stay declared after it: members are initialised in
    // declaration order.
    engine::DesktopInput& desk = world.engine.desktop;

    FlythroughScene()
    {
        // The values are picked to tell sources apart: the lens starts at 60 while the default is
        // 50, and the sun starts unturned while its configured angles are 30, 60, 0. The camera's
        // 90 degree yaw separates its own axes from the world's.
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
    }
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i) {
            desk.Latch();
            world.engine.Frame(seconds);
        }
    }
    void Hold(const std::vector<const char*>& keys, bool held)
    {
        for (const char* key : keys)
            desk.SetKeyHeld(key, held);
    }
    // One 1/30 s frame with these keys held; returns the movement in the camera's own axes (right, up, forward).
    Vector3 MoveOneFrame(const std::vector<const char*>& keys)
    {
        engine::Transform& t = fly->transform();
        const Vector3 before = t.position();
        Hold(keys, true);
        Frames(1, 1.0 / 30.0);
        // Released after the frame, so the next latch no longer sees these keys and one case does
        // not leak into the next.
        Hold(keys, false);
        const Vector3 moved = t.position() - before;
        // Projecting on the camera's axes makes the result independent of its yaw: moving along
        // world +x reads as forward here.
        return Vector3(engine::Vec3::Dot(moved, t.right()), engine::Vec3::Dot(moved, t.up()),
                       engine::Vec3::Dot(moved, t.forward()));
    }
};

}  // namespace

TEST_F(FlythroughScene, StartSetsTheDefaultFieldOfViewAndAsksForAConfinedHiddenCursor)
{
    Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50.0f);
    EXPECT_TRUE(fly->cursorConfined());
    EXPECT_TRUE(desk.cursorConfined);
    EXPECT_TRUE(desk.cursorHidden);
    EXPECT_EQ(desk.directReaders, 1);

    // Disabled, it gives the cursor and the keyboard back; enabled again, it asks again.
    fly->setEnabled(false);
    // No frame is stepped between switching and checking, so the cursor and the reader count must
    // change within setEnabled itself.
    EXPECT_FALSE(desk.cursorConfined);
    EXPECT_FALSE(desk.cursorHidden);
    EXPECT_EQ(desk.directReaders, 0);
    fly->setEnabled(true);
    EXPECT_TRUE(desk.cursorConfined);
    EXPECT_EQ(desk.directReaders, 1);
}

TEST_F(FlythroughScene, MovesAFixedDistancePerFrameByKeysAndModifierKeys)
{
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        Vector3 moved;  // right, up, forward; metres per frame
        float speed;
    };
    // Two directions at once divide the speed by 1.5 on each axis: 0.07 / 1.5 is about 0.0467, a
    // diagonal of about 0.066, slightly shorter than a straight 0.07 step.
    const float d = 0.07f / 1.5f;
    // Rising and sinking scale with the current speed: 0.07 * 0.07 = 0.0049 up at walking pace,
    // 2.0 * 0.06 = 0.12 down while dashing.
    const std::vector<Case> cases = {
        {"forward", {"w"}, {0, 0, 0.07f}, 0.07f},
        {"forward by arrow", {"up"}, {0, 0, 0.07f}, 0.07f},
        {"left", {"a"}, {-0.07f, 0, 0}, 0.07f},
        {"w and s cancel", {"w", "s"}, {0, 0, 0}, 0.07f},
        {"diagonal", {"w", "d"}, {d, 0, d}, 0.07f},
        {"diagonal back", {"down", "right"}, {d, 0, -d}, 0.07f},
        {"run", {"w", "left shift"}, {0, 0, 0.3f}, 0.3f},
        {"dash", {"w", "left alt"}, {0, 0, 2.0f}, 2.0f},
        {"run beats dash", {"w", "left shift", "left alt"}, {0, 0, 0.3f}, 0.3f},
        {"rise", {"space"}, {0, 0.07f * 0.07f, 0}, 0.07f},
        {"sink while dashing", {"left ctrl", "left alt"}, {0, -2.0f * 0.06f, 0}, 2.0f},
    };
    // Lets the component start before the first movement is measured.
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 moved = MoveOneFrame(c.keys);
        EXPECT_NEAR(moved.x, c.moved.x, 1e-5f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-5f);
        EXPECT_NEAR(moved.z, c.moved.z, 1e-5f);
        // The cases share one camera, so this also shows that the speed is chosen anew: after a
        // run at 0.3 the next case is back at 0.07.
        EXPECT_FLOAT_EQ(fly->moveSpeed, c.speed);
    }
}

// The keys held here, space and e, are ones that lift the camera and turn the sun when they come
// from the desktop, so a read from the wrong input would show.
TEST_F(FlythroughScene, TheTouchControlsDoNotMoveIt)
{
    Frames(1);
    engine::TouchControls& touch = world.engine.input;
    touch.SetSensitivity("Vertical", 1e6f);
    touch.SetAxis("Vertical", 1.0f);
    touch.SetKeyHeld("space", true);
    touch.SetKeyHeld("e", true);
    const Vector3 before = fly->transform().position();
    const engine::Quaternion sunBefore = sun->rotation();
    Frames(5);
    EXPECT_EQ(fly->transform().position(), before);
    EXPECT_LT(engine::Quat::Angle(sun->rotation(), sunBefore), 1e-4f);
}

TEST_F(FlythroughScene, FieldOfViewKeysStepPerFrameAndNRestoresTheDefault)
{
    Frames(1);
    engine::DesktopInput& input = desk;
    input.SetKeyHeld("v", true);
    // 100 frames take 30 degrees off, from 50 to 20, which is 0.3 a frame.
    Frames(100);
    input.SetKeyHeld("v", false);
    EXPECT_NEAR(lens->fieldOfView, 20.0f, 1e-3f);

    input.SetKeyHeld("b", true);
    // 10 frames add 3 degrees, again 0.3 each; a step scaled by time would come out three times as
    // large at 1/20 s as at 1/60 s.
    Frames(10, 1.0 / 20.0);  // longer frames change nothing: the step is per frame
    input.SetKeyHeld("b", false);
    EXPECT_NEAR(lens->fieldOfView, 23.0f, 1e-3f);

    // A tap between two frames still counts as a press.
    input.SetKeyHeld("n", true);
    // Pressed and released before the next latch, so the key is already up when the frame runs.
    input.SetKeyHeld("n", false);
    Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 50.0f);
}

TEST_F(FlythroughScene, SunKeysTurnItAboutWorldAxesAndTRestoresItsAngles)
{
    struct Case {
        const char* key;
        Vector3 axis;
        float degrees;  // after 10 frames
    };
    // Ten frames give one degree, so each frame turns the sun by 0.1.
    const Case cases[] = {{"e", {0, 1, 0}, 1.0f}, {"q", {0, 1, 0}, -1.0f}, {"z", {1, 0, 0}, -1.0f}, {"x", {1, 0, 0}, 1.0f}};
    Frames(1);
    engine::DesktopInput& input = desk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Start from a turned sun so that a turn about its own axes would show.
        const engine::Quaternion start = engine::Quat::Euler(0.0f, 90.0f, 0.0f);
        sun->setRotation(start);
        input.SetKeyHeld(c.key, true);
        Frames(10);
        input.SetKeyHeld(c.key, false);
        // The turn stands on the left of the product, which makes it a turn about a world axis.
        // Only the x and z keys can tell the difference: the start is itself a turn about the
        // vertical, so e and q give the same result either way.
        const engine::Quaternion expected = engine::Quat::AngleAxis(c.degrees, c.axis) * start;
        EXPECT_LT(engine::Quat::Angle(sun->rotation(), expected), 1e-2f);
    }

    input.SetKeyHeld("t", true);
    Frames(1);
    input.SetKeyHeld("t", false);
    // The sun was loaded unturned, so these angles can only come from the sunX, sunY and sunZ
    // fields, not from a remembered starting rotation.
    EXPECT_LT(engine::Quat::Angle(sun->rotation(), engine::Quat::Euler(30.0f, 60.0f, 0.0f)), 1e-2f);
}
