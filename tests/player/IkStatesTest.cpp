/*
 * Checks two components that blend inverse kinematics in and out on the bird. The look-at handler
 * moves its weight a little each frame toward on or off, depending on the camera angle and the
 * bird's speed, and passes it to the rig, so its tests run frames and compare weights. StateIK
 * switches at once: it connects hand targets to the body rig under the player, sets the weights
 * and poser, and notifies the follower beside it, so its tests run no frames. Both scenes include
 * the same manager object, which names the bird as the player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"
#include "player/IPositionLerp.h"
#include "player/LookAtIKHandler.h"
#include "player/StateIK.h"
#include "tests/player/PlayerWorld.h"

namespace {

using engine::Vector3;

// The reference is by path, so each scene that uses this entry must have an object "Bird" with an
// Animator at its root.
constexpr const char* kManager = R"({"name": "GameManager", "components": [{"type": "Kest::GameManager",
    "fields": {"Player": {"ref": "/Bird", "component": "Animator"}}}]})";

// The bird (facing +z, no gravity) with a look-at rig, and a camera placed by each case.
class LookAtTest : public ::testing::Test {
protected:
    PlayerWorld world;
    Kest::LookAtIKHandler* handler = nullptr;
    engine::LookAtIK* rig = nullptr;

    void SetUp() override
    {
        // Gravity is off because the scene has no ground; the bird moves only by the velocity a
        // test gives it.
        ASSERT_TRUE(world.Load("Look", std::string(R"({"objects": [)") + kManager + R"(,
          {"name": "Bird", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "Animator"},
            {"type": "LookAtIK", "fields": {"weight": 0}},
            {"type": "Kest::LookAtIKHandler", "fields": {"camera": {"ref": "/Cam", "component": "Camera"}}}]},
          {"name": "Cam", "components": [{"type": "Camera"}]}]})"))
            << world.lastError;
        world.Frames(1);
        handler = world.Find("/Bird")->GetComponent<Kest::LookAtIKHandler>();
        rig = world.Find("/Bird")->GetComponent<engine::LookAtIK>();
    }
    // Puts the camera 10 away from the origin, turned from +z toward +x, so 180 degrees is
    // straight behind the bird. The angle holds only while the bird is at or near the origin.
    void PlaceCamera(float degreesFromFacing)
    {
        const float r = degreesFromFacing * 3.14159265f / 180.0f;
        world.Find("/Cam")->transform().setPosition(Vector3(10 * std::sin(r), 0, 10 * std::cos(r)));
    }
};

TEST_F(LookAtTest, FadesInWhenTheCameraIsWideAndTheBirdStill)
{
    struct Case {
        float camera;  // degrees between the facing and the camera
        float speed;   // m/s of the bird
        int frames;
        float weight;
    };
    // The weight gains 2 / 60 per frame: 15 frames give 0.5 and 30 give 1. The pairs 70 and 76
    // degrees, and 1 and 1.5 m/s, lie on either side of the two limits.
    const Case cases[] = {
        {180.0f, 0.0f, 15, 0.5f},   // 2 per second
        {180.0f, 0.0f, 30, 1.0f},   // full after 0.5 s
        {76.0f, 1.0f, 30, 1.0f},    // 1 m/s still counts as still
        {70.0f, 0.0f, 30, 0.0f},    // inside half the view angle
        {180.0f, 1.5f, 30, 0.0f},
    };
    for (const Case& c : cases) {
        // The weight and the position carry over between cases. Without the reset a case would
        // start partly faded in, and a drifting bird would see the camera at another angle.
        handler->w = 0.0f;
        PlaceCamera(c.camera);
        world.Find("/Bird")->GetComponent<engine::Rigidbody>()->setVelocity(Vector3(0, 0, c.speed));
        world.Find("/Bird")->transform().setPosition(Vector3(0.0f));
        world.Frames(c.frames);
        EXPECT_NEAR(c.weight, rig->weight, 1e-4f) << c.camera << " deg, " << c.speed << " m/s";
    }
}

TEST_F(LookAtTest, MovingFadesOutAtTheSameRate)
{
    PlaceCamera(180.0f);
    world.Frames(30);
    ASSERT_NEAR(1.0f, handler->w, 1e-4f);
    // The bird moves sideways here while it faces +z, so speed in another direction than the
    // facing also ends the look.
    world.Find("/Bird")->GetComponent<engine::Rigidbody>()->setVelocity(Vector3(2, 0, 0));
    world.Frames(15);
    EXPECT_NEAR(0.5f, handler->w, 1e-4f);
    // `look` flips at once, while the weight is still on its way down: 1 - 15 * 2 / 60 = 0.5.
    EXPECT_FALSE(handler->look);
}

// Records the calls it gets, as the bone follower of an action would take them.
class FakeFollower : public engine::Component, public Kest::IPositionLerp {
public:
    std::vector<bool> calls;
    void StartLerp(bool status) override { calls.push_back(status); }
};

class StateIKTest : public ::testing::Test {
protected:
    PlayerWorld world;
    Kest::StateIK* ik = nullptr;
    engine::FullBodyBipedIK* body = nullptr;
    engine::HandPoser* leftPoser = nullptr;
    FakeFollower* follower = nullptr;

    // The prop is loaded inactive so that the follower, which is added in code, is in place before
    // StateIK is first enabled. With `manual` false, enabling already calls StartLerp, and a
    // follower added later would miss it.
    void Load(bool manual)
    {
        ASSERT_TRUE(world.Load("Hands", std::string(R"({"objects": [)") + kManager + R"(,
          {"name": "Bird", "components": [{"type": "Animator"}],
           "children": [{"name": "Rig", "components": [{"type": "FullBodyBipedIK"}]},
                        {"name": "LeftPoser", "components": [{"type": "HandPoser"}]}]},
          {"name": "Prop", "active": false, "transform": {"position": [1, 2, 3]}, "components": [{"type": "Kest::StateIK", "fields": {
            "Manual": )" + (manual ? "true" : "false") + R"(, "IsPlayer": true, "EffectRotation": true,
            "LeftHand": {"ref": "/Prop/L"}, "RightHand": {"ref": "/Prop/R"},
            "LeftHandPoser": {"ref": "/Bird/LeftPoser", "component": "HandPoser"},
            "LeftHandPoseTransForm": {"ref": "/Prop/LPose"}}}],
           "children": [{"name": "L"}, {"name": "R"}, {"name": "LPose"}]}]})"))
            << world.lastError;
        engine::GameObject* prop = world.Find("/Prop");
        follower = &prop->AddComponent<FakeFollower>();
        // From here StateIK is enabled. No frame follows, so whatever the tests see right after
        // Load was done during activation.
        prop->SetActive(true);
        ik = prop->GetComponent<Kest::StateIK>();
        body = world.Find("/Bird/Rig")->GetComponent<engine::FullBodyBipedIK>();
        leftPoser = world.Find("/Bird/LeftPoser")->GetComponent<engine::HandPoser>();
    }
};

TEST_F(StateIKTest, SetIkDrivesTheHandsAndOffKeepsTheTargets)
{
    Load(true);
    EXPECT_TRUE(follower->calls.empty());  // Manual: enabling changed nothing

    ik->SetIk(true);
    // The scene gives StateIK no body rig, so it has to look one up below the player's object.
    EXPECT_EQ(body, ik->Body.get());  // found under the player
    EXPECT_EQ(&world.Find("/Prop/L")->transform(), body->leftHandEffector.target.get());
    EXPECT_EQ(&world.Find("/Prop/R")->transform(), body->rightHandEffector.target.get());
    EXPECT_FLOAT_EQ(1.0f, body->leftHandEffector.positionWeight);
    EXPECT_FLOAT_EQ(1.0f, body->rightHandEffector.rotationWeight);
    EXPECT_EQ(&world.Find("/Prop/LPose")->transform(), leftPoser->poseRoot.get());
    EXPECT_TRUE(leftPoser->enabled());

    // Moves the prop away so that the position check after Reset can tell a restored place from
    // one that never changed.
    ik->transform().setPosition(Vector3(9, 9, 9));
    ik->Reset();
    // Only the weights drop to 0, which is enough to release the hands; the targets stay
    // connected. The poser, in contrast, loses its pose root and is disabled.
    EXPECT_EQ(&world.Find("/Prop/L")->transform(), body->leftHandEffector.target.get());
    EXPECT_FLOAT_EQ(0.0f, body->leftHandEffector.positionWeight);
    EXPECT_FLOAT_EQ(0.0f, body->rightHandEffector.rotationWeight);
    EXPECT_FALSE(leftPoser->poseRoot);
    EXPECT_FALSE(leftPoser->enabled());
    EXPECT_EQ(Vector3(1, 2, 3), ik->transform().position());
    // Reset also switches the follower off, so it has seen one call for each direction. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ((std::vector<bool>{true, false}), follower->calls);
}

TEST_F(StateIKTest, WithoutManualEnablingSwitchesTheIk)
{
    Load(false);
    EXPECT_FLOAT_EQ(1.0f, body->leftHandEffector.positionWeight);
    // Disabling must undo what enabling did, including the call to the follower, without a call to
    // SetIk or Reset from the test.
    ik->setEnabled(false);
    EXPECT_FLOAT_EQ(0.0f, body->leftHandEffector.positionWeight);
    EXPECT_EQ((std::vector<bool>{true, false}), follower->calls);
}

}  // namespace
