#pragma once
// A small scene for camera tests: an engine with the camera system, a "Main Camera" object with a
// Camera and a CameraBrain, and helpers to place virtual cameras and run frames.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::testing {

constexpr double kFrame = 1.0 / 60.0;

class CameraRig : public ::testing::Test {
protected:
    CameraRig()
    {
        EngineComponents::Register(e.registry);
        e.AddSystem<CameraSystem>();
        GameObject& cam = e.CreateGameObject("Main Camera");
        camera = &cam.AddComponent<Camera>();
        brain = &cam.AddComponent<CameraBrain>();
    }

    // A virtual camera without targets: its shot is wherever its object is placed.
    VirtualCamera& PlacedCamera(const std::string& name, const Vector3& position, int priority, float fov = 60.0f)
    {
        GameObject& object = e.CreateGameObject(name);
        object.transform().localPosition = position;
        auto& vcam = object.AddComponent<VirtualCamera>();
        vcam.m_Priority = priority;
        vcam.m_FieldOfView = fov;
        return vcam;
    }

    void Run(double seconds, double frame = kFrame)
    {
        const int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i)
            e.Frame(frame);
    }

    Vector3 BrainPosition() const { return brain->transform().position(); }

    Engine e;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

inline void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace engine::testing
