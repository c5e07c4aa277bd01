#pragma once
// A TestWorld with the core framework's components registered, a stand-in camera rig and a ticking
// test component.

#include <memory>
#include <string>
#include <vector>

#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "core/IUpdateOptimizer.h"
#include "engine/camera/CameraBrain.h"
#include "engine/registry/TypeBuilder.h"
#include "tests/support/TestWorld.h"

// The camera manager as the bird sees it, for test programs that do not link the camera
// folder: its brain is the one configured.
class FakeRig : public engine::Component, public Kest::ICameraRig {
public:
    engine::Ref<engine::CameraBrain> CameraBrain;

    engine::CameraBrain* GameplayCameraBrain() const override { return CameraBrain.get(); }
    static void describe(engine::TypeBuilder<FakeRig>& type) { type.field("CameraBrain", &FakeRig::CameraBrain); }
};

class CoreWorld : public TestWorld {
public:
    CoreWorld()
    {
        Kest::CoreComponents::Register(engine.registry);
        engine.registry.Add<FakeRig>("FakeRig");
    }
};

// Registers its TickUpdate on the game manager's per-frame list from code, as the game's updatable
// components do, and records each tick as its object's name.
class Ticker : public engine::Component, public IUpdateOptimizer {
public:
    std::shared_ptr<std::vector<std::string>> ticks = std::make_shared<std::vector<std::string>>();
    bool removeSelfOnTick = false;
    bool addOtherOnTick = false;
    engine::Ref<Ticker> other;

    void AddUpdate() override
    {
        if (auto* manager = Kest::GameManager::Instance(engine()))
            manager->m_TickUpdate.Add(Kest::GameManager::TickOf(this));
    }
    void RemoveUpdate() override
    {
        if (auto* manager = Kest::GameManager::Instance(engine()))
            manager->m_TickUpdate.Remove(Kest::GameManager::TickOf(this));
    }
    void TickUpdate() override
    {
        ticks->push_back(gameObject().name());
        if (removeSelfOnTick)
            RemoveUpdate();
        if (addOtherOnTick && other)
            other->AddUpdate();
    }
    void OnEnable() override { AddUpdate(); }
    void OnDisable() override { RemoveUpdate(); }

    static void describe(engine::TypeBuilder<Ticker>&) {}
};
