#pragma once
// A CoreWorld with the camera and missions folders' components, the physics, animation and camera
// systems, and a recording stand-in for the HUD (the IMissionScreens that activities and button
// relays reach).

#include <string>
#include <vector>

#include "camera/CameraGameComponents.h"
#include "core/IMissionScreens.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "missions/MissionComponents.h"
#include "tests/core/CoreWorld.h"

// Records what the missions ask of the HUD, in order, as "MissionComplete 100", "MissionSkip 50",
// "MissionFailed", "ChangeHint text", "Focus true".
class FakeHud : public engine::Component, public Kest::IMissionScreens {
public:
    engine::Ref<engine::Button> ActionButton;
    bool RegisterOnWake = true;  // false: found only by the interface's search
    std::vector<std::string> calls;

    void MissionComplete(int Coins) override { calls.push_back("MissionComplete " + std::to_string(Coins)); }
    void MissionFailed() override { calls.push_back("MissionFailed"); }
    void MissionSkip(int Coins) override { calls.push_back("MissionSkip " + std::to_string(Coins)); }
    void ChangeHint(const std::string& str) override { calls.push_back("ChangeHint " + str); }
    void Focus(bool focus) override { calls.push_back(focus ? "Focus true" : "Focus false"); }
    engine::Button* GetActionButton() override { return ActionButton.get(); }

    void Awake() override
    {
        if (RegisterOnWake)
            Kest::IMissionScreens::Register(*this);
    }

    static void describe(engine::TypeBuilder<FakeHud>& type)
    {
        type.field("ActionButton", &FakeHud::ActionButton).field("RegisterOnWake", &FakeHud::RegisterOnWake);
    }
};

class MissionWorld : public CoreWorld {
public:
    MissionWorld()
    {
        engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::AnimationSystem>();
        engine.AddSystem<engine::CameraSystem>();
        Kest::CameraGameComponents::Register(engine.registry);
        Kest::MissionComponents::Register(engine.registry);
        engine.registry.Add<FakeHud>("FakeHud");
    }

    template <class T>
    T& Get(const std::string& path) const
    {
        return *Find(path)->GetComponent<T>();
    }
    // Frames of 1/60 s until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};
