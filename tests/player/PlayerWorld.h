#pragma once
// A TestWorld with physics, animation and the camera rig, every component the bird uses registered,
// and the bird's controller assets (its own and its model's) copied into the test's content folder.
// LoadBird() loads a small level: flat ground (top at y = 0) on layer 0, a grounder asset and a bird
// on layer 8 at the origin facing +z, driven by calling Move from the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoreComponents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"
#include "player/PlayerComponents.h"
#include "tests/core/CoreWorld.h"
#include "tests/support/TestWorld.h"

class PlayerWorld : public TestWorld {
public:
    engine::PhysicsWorld* physics = nullptr;

    PlayerWorld()
    {
        physics = &engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::AnimationSystem>();
        engine.AddSystem<engine::CameraSystem>();
        Kest::CoreComponents::Register(engine.registry);
        Kest::PlayerComponents::Register(engine);
        engine.registry.Add<FakeRig>("FakeRig");  // tests/core/CoreWorld.h
        std::filesystem::create_directories(folder / "content" / "animators");
        for (const char* asset : {"Bird.controller.json", "BirdPose.controller.json"})
            std::filesystem::copy_file(std::filesystem::path(QM_CONTENT) / "animators" / asset,
                                       folder / "content" / "animators" / asset);
        WriteAnimator("TestBird", kTestController);
    }

    // A scene object list entry: the rig whose brain is on the object at `brainPath`.
    static std::string Rig(const std::string& brainPath, const std::string& name = "Rig")
    {
        return R"({"name": ")" + name + R"(", "components": [{"type": "FakeRig", "fields": {"CameraBrain": {"ref": ")" +
               brainPath + R"("}}}]})";
    }

    void WriteAnimator(const std::string& name, const std::string& json)
    {
        std::ofstream(folder / "content" / "animators" / (name + ".controller.json")) << json;
    }

    // The level of BirdScene with `birdFields` added to the controller's fields, `extraObjects`
    // (a JSON list body, may be empty) added to the scene and `birdComponents` (",{...}" entries)
    // added to the bird; loads it and runs one frame so every
    // component has started.
    void LoadBird(const std::string& birdFields = "", const std::string& extraObjects = "", bool withGrounder = true,
                  const std::string& birdComponents = "")
    {
        const std::string grounder = withGrounder ? R"("m_Grounder": {"ref": "/Grounder"}, )" : "";
        const std::string scene = R"({"objects": [
          {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
          {"name": "Grounder", "components": [{"type": "Kest::Grounder",
           "fields": {"GroundCheckOffset": [[0, 0, 0.2], [0, 0, -0.2]]}}]},
          {"name": "Bird", "layer": 8, "components": [
            {"type": "Rigidbody"},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.65, 0], "radius": 0.25, "height": 0.9}},
            {"type": "Animator", "fields": {"controller": "TestBird"}},
            {"type": "Kest::CharacterController", "fields": {)" + grounder + R"("GroundMask": 1,
             "m_Character": {"ref": "/Bird/Model", "component": "Animator"})" +
                                  birdFields + R"(}})" + birdComponents + R"(],
           "children": [{"name": "Model", "components": [{"type": "Animator"}]}]})" +
                                  (extraObjects.empty() ? "" : ",\n" + extraObjects) + "]}";
        ASSERT_TRUE(Load("Bird", scene)) << lastError;
        Frames(1);
        physics->SyncTransforms();
        bird = Find("/Bird")->GetComponent<Kest::CharacterController>();
        ASSERT_NE(nullptr, bird);
        // As if the animator's raised "Dash" had already been read, so a first grounded Move does
        // not ask for the landing roll.
        bird->Dash = true;
    }

    engine::Rigidbody& body() const { return *bird->m_Rigidbody; }
    engine::Animator& animator() const { return *bird->m_Animator; }
    engine::Transform& birdTransform() const { return bird->transform(); }

    Kest::CharacterController* bird = nullptr;

    // Every parameter the controller reads and writes; "Idle" walks forward at 2 m/s of root motion.
    static constexpr const char* kTestController = R"({
      "parameters": {"Jumping": "bool", "Interacting": "bool", "Dash": {"type": "bool", "default": true},
                     "FreezeRotation": "bool", "Walk": "float", "Turn": "float", "FlyForward": "float",
                     "Run": "float", "OnGround": "bool", "CanMove": "bool", "JumpHeight": "float",
                     "JumpForward": "float", "AngleDeltaRad": "float", "IsFlying": "bool"},
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": {"length": 1, "velocity": [0, 0, 2]}},
                 {"name": "Roll", "clip": {"length": 1}}]
    })";
};
