#pragma once
// A small engine with a physics world and helpers to place bodies and colliders. Frame(0.02) runs
// exactly one fixed step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::testing {

constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

// Writes "enter <object>/<tag>" and "exit <object>/<tag>" for every trigger call it gets, also into
// `mirror` when set (a list that outlives the log's object).
class TriggerLog : public Component {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* mirror = nullptr;

    void OnTriggerEnter(Collider& other) override { Write("enter " + Describe(other)); }
    void OnTriggerExit(Collider& other) override { Write("exit " + Describe(other)); }

private:
    void Write(const std::string& call)
    {
        calls.push_back(call);
        if (mirror)
            mirror->push_back(call);
    }
    static std::string Describe(const Collider& other)
    {
        return other.gameObject().name() + "/" + other.tag();
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture()
    {
        EngineComponents::Register(e.registry);
        world = &e.AddSystem<PhysicsWorld>();
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            e.Frame(kStep);
    }

    GameObject& Object(const std::string& name, const Vector3& position)
    {
        GameObject& object = e.CreateGameObject(name);
        object.transform().setPosition(position);
        return object;
    }

    // A dynamic ball: sphere collider plus rigid body.
    Rigidbody& Ball(const std::string& name, const Vector3& position, float radius = 0.5f)
    {
        GameObject& object = Object(name, position);
        object.AddComponent<SphereCollider>().radius = radius;
        return object.AddComponent<Rigidbody>();
    }

    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size, bool trigger = false)
    {
        GameObject& object = Object(name, position);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        world->SyncTransforms();
        return box;
    }

    Engine e;
    PhysicsWorld* world = nullptr;
};

}  // namespace engine::testing
