#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/math/Vec3.h"
#include "player/ControllerInputManager.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vec3;
using engine::Vector3;

// The bird with its input component, ticked by a game manager; `camera` is an extra object list body.
class InputTest : public ::testing::Test {
protected:
    PlayerWorld world;
    Kest::ControllerInputManager* input = nullptr;

    void Load(const std::string& camera = kBehindCamera)
    {
        std::string objects = R"({"name": "GameManager", "components": [{"type": "Kest::GameManager",
            "fields": {"Player": {"ref": "/Bird", "component": "Animator"}}}]})";
        if (!camera.empty())
            objects += ",\n" + camera + ",\n" + PlayerWorld::Rig("/Camera");
        world.LoadBird(R"(, "UseRootMotion": false)", objects, true, R"(, {"type": "Kest::ControllerInputManager"})");
        input = world.Find("/Bird")->GetComponent<Kest::ControllerInputManager>();
    }
    void Frame() { world.Frames(1); }

    // Looks along +z from behind the bird; steeply down when asked.
    static constexpr const char* kBehindCamera = R"({"name": "Camera", "transform": {"position": [0, 2, -5]},
        "components": [{"type": "Camera"}, {"type": "CameraBrain"}]})";
};

TEST_F(InputTest, RunButtonTogglesBetweenHalfAndFullLength)
{
    Load();
    world.engine.input.SetAxis("Vertical", 1.0f);
    const char* presses[] = {nullptr, "Run", nullptr, "Run"};
    const float lengths[] = {0.5f, 1.0f, 1.0f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        if (presses[i])
            world.engine.input.PressButton(presses[i]);
        Frame();
        EXPECT_NEAR(lengths[i], Vec3::Magnitude(input->m_Move), 1e-5f) << "frame " << i;
        EXPECT_NEAR(lengths[i], input->m_Move.z, 1e-5f) << "frame " << i;
    }
}

// A free-look camera that trails its orbit shows one view and aims another while it swings: the
// stick follows the aim, so the bird goes where the player turned even before the view catches up.
TEST_F(InputTest, TheStickIsReadAgainstWhereATrailingCameraAims)
{
    Load(R"({"name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
        {"name": "Orbit", "components": [{"type": "FreeLookCamera", "fields": {"m_Follow": {"ref": "/Bird"},
         "m_HeadingDamping": 0.5, "m_Orbits": [{"m_Height": 0, "m_Radius": 6}, {"m_Height": 0, "m_Radius": 6},
         {"m_Height": 0, "m_Radius": 6}], "m_XAxis": {"m_InputAxisName": ""}, "m_YAxis": {"m_InputAxisName": ""}}}]})");
    Frame();
    world.Find("/Orbit")->GetComponent<engine::FreeLookCamera>()->m_XAxis.Value = 90.0f;
    world.engine.input.SetAxis("Vertical", 1.0f);
    Frame();
    Frame();
    EXPECT_GT(world.Find("/Camera")->transform().forward().z, 0.9f) << "the view has hardly turned yet";
    EXPECT_NEAR(0.5f, input->m_Move.x, 1e-3f) << "the stick goes where the orbit looks: +x";
    EXPECT_NEAR(0.0f, input->m_Move.z, 1e-3f);
}

TEST_F(InputTest, SteepCameraStillGivesFullHorizontalMovement)
{
    Load(R"({"name": "Camera", "transform": {"position": [0, 8, -1], "rotation": [80, 90, 0]},
        "components": [{"type": "Camera"}, {"type": "CameraBrain"}]})");
    world.engine.input.SetAxis("Vertical", 1.0f);
    world.engine.input.SetAxis("Horizontal", 0.0f);
    Frame();
    EXPECT_NEAR(0.0f, input->m_Move.y, 1e-6f);
    EXPECT_NEAR(0.5f, input->m_Move.x, 1e-4f);  // the camera faces +x
    EXPECT_NEAR(1.0f, Vec3::Magnitude(input->m_CamForward), 1e-5f);
}

TEST_F(InputTest, FlyKeyTogglesOncePerPress)
{
    Load();
    auto& keys = world.engine.input;
    keys.PressKey("E");
    Frame();
    EXPECT_TRUE(world.bird->Fly);
    Frame();
    EXPECT_TRUE(world.bird->Fly);
    keys.SetKeyHeld("E", true);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(world.bird->Fly);
    keys.SetKeyHeld("E", false);
    keys.PressKey("E");
    Frame();
    EXPECT_TRUE(world.bird->Fly);
}

TEST_F(InputTest, WithoutControlTheBirdStandsAndPressesAreNotKept)
{
    Load();
    // The game manager found the input component through the control switch and turns it off.
    auto* manager = world.Find("/GameManager")->GetComponent<Kest::GameManager>();
    manager->SetControlls(false);
    EXPECT_FALSE(input->CanControl);

    auto& keys = world.engine.input;
    keys.SetAxis("Vertical", 1.0f);
    keys.PressButton("Jump");
    keys.PressButton("Run");
    keys.PressKey("E");
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(0.0f, world.bird->m_ForwardAmount);
        EXPECT_NEAR(0.0f, world.body().velocity().y, 1e-4f);
        EXPECT_FALSE(world.bird->Fly);
    }

    manager->SetControlls(true);
    Frame();
    EXPECT_NEAR(0.5f, Vec3::Magnitude(input->m_Move), 1e-5f);  // still walking: the Run press was dropped
    EXPECT_NEAR(0.0f, world.body().velocity().y, 1e-4f);
}

TEST_F(InputTest, JumpInTheFrameOfTheRunToggleIsPassedOn)
{
    Load();
    world.engine.input.PressButton("Jump");
    world.engine.input.PressButton("Run");
    Frame();
    EXPECT_TRUE(input->m_Run);
    EXPECT_FALSE(input->m_Jump);  // consumed by the Move of this frame
    EXPECT_FALSE(world.bird->m_IsGrounded);
    EXPECT_GT(world.body().velocity().y, 11.0f);
}

TEST_F(InputTest, WithoutACameraMovementUsesWorldAxes)
{
    Load("");
    EXPECT_TRUE(world.log->Contains("Warning: no main camera found. Third person character needs a Camera tagged "
                                    "\"MainCamera\", for camera-relative controls."));
    world.engine.input.SetAxis("Vertical", -1.0f);
    world.engine.input.SetAxis("Horizontal", 1.0f);
    Frame();
    EXPECT_NEAR(0.5f, input->m_Move.x, 1e-6f);
    EXPECT_NEAR(-0.5f, input->m_Move.z, 1e-6f);
}

// The camera comes from the camera manager's brain, not from the first brain in the scenes, and a
// rig that appears after the bird started (or a brain it switches to) is used from the next frame.
TEST_F(InputTest, FollowsTheRigsBrainEvenWhenTheRigAppearsLater)
{
    Load("");
    world.engine.input.SetAxis("Vertical", 1.0f);
    Frame();
    EXPECT_NEAR(0.5f, input->m_Move.z, 1e-6f);  // world axes while there is no camera

    ASSERT_TRUE(world.Load("Rig", R"({"objects": [
      {"name": "Decoy", "transform": {"rotation": [0, -90, 0]}, "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      {"name": "View", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
      )" + PlayerWorld::Rig("/View") + "]}",
                            engine::LoadSceneMode::Additive))
        << world.lastError;
    Frame();
    EXPECT_NEAR(0.5f, input->m_Move.x, 1e-5f);  // along the rig's camera, which faces +x
    EXPECT_NEAR(0.0f, input->m_Move.z, 1e-5f);

    world.Find("/Rig")->GetComponent<FakeRig>()->CameraBrain = world.Find("/Decoy")->GetComponent<engine::CameraBrain>();
    Frame();
    EXPECT_NEAR(-0.5f, input->m_Move.x, 1e-5f);
}

}  // namespace
