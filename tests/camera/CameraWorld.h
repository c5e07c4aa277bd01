#pragma once
// A CoreWorld with the camera folder's components and the camera system, a stand-in for the
// player's input component, and the gameplay camera rig most camera tests start from.

#include <string>

#include "camera/CameraGameComponents.h"
#include "camera/CameraManager.h"
#include "core/IControlSwitch.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/FreeLookCamera.h"
#include "tests/core/CoreWorld.h"

// The control switch of the bird, as the player's input component carries it.
class FakeInput : public engine::Component, public Kest::IControlSwitch {
public:
    bool canControl = true;

    bool GetCanControl() const override { return canControl; }
    void SetCanControl(bool value) override { canControl = value; }
    static void describe(engine::TypeBuilder<FakeInput>&) {}
};

class CameraWorld : public CoreWorld {
public:
    CameraWorld()
    {
        Kest::CameraGameComponents::Register(engine.registry);
        engine.registry.Add<FakeInput>("FakeInput");
        engine.AddSystem<engine::CameraSystem>();
    }

    // The bird at (10, 0, 5) turned 90 degrees, with the follow pivot as its child at (0, 2, -1);
    // a brain, two free-look cameras, a shaker and the manager. `managerFields` adds fields to the
    // manager, e.g. R"("m_TurnSmoothing": 10)".
    bool LoadRig(const std::string& managerFields = "")
    {
        const std::string extra = managerFields.empty() ? "" : ", " + managerFields;
        return Load("Gameplay", R"({"objects": [
          {"name": "Manager", "components": [{"type": "Kest::GameManager", "fields": {"Player": {"ref": "/Bird"}}}]},
          {"name": "Bird", "transform": {"position": [10, 0, 5], "rotation": [0, 90, 0]},
           "components": [{"type": "Animator"}, {"type": "FakeInput"}],
           "children": [{"name": "Pivot", "transform": {"position": [0, 2, -1]}}]},
          {"name": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain"}]},
          {"name": "FreeA", "components": [{"type": "FreeLookCamera"}]},
          {"name": "FreeB", "components": [{"type": "FreeLookCamera"}]},
          {"name": "Shaker", "components": [{"type": "ImpulseSource"}]},
          {"name": "Rig", "components": [{"type": "Kest::CameraManager", "fields": {
             "CameraBrain": {"ref": "/MainCamera"}, "FollowTarget": {"ref": "/Bird/Pivot"},
             "MainCamera": [{"ref": "/FreeA"}, {"ref": "/FreeB"}],
             "DefaultCameraShaker": {"ref": "/Shaker"})" +
                                    extra + R"(}}]}]})");
    }

    Kest::CameraManager& manager() const { return *Find("/Rig")->GetComponent<Kest::CameraManager>(); }
    engine::Transform& bird() const { return Find("/Bird")->transform(); }
    FakeInput& controls() const { return *Find("/Bird")->GetComponent<FakeInput>(); }
    engine::FreeLookCamera& freeLook(const char* name) const
    {
        return *Find(std::string("/") + name)->GetComponent<engine::FreeLookCamera>();
    }
    // The pivot is detached by Init, so it is looked up through the manager rather than by path.
    engine::Transform& pivot() const { return *manager().FollowTarget; }

    // A first frame too short for a physics step: everything has started and Init has run, but
    // nothing has ticked yet.
    void StartWithoutStepping() { engine.Frame(0.001); }
    // Look input that GetAxis delivers in full on the next frame.
    void Look(float h, float v)
    {
        engine.input.SetSensitivity("Mouse X", 1e6f);
        engine.input.SetSensitivity("Mouse Y", 1e6f);
        engine.input.SetAxis("Mouse X", h);
        engine.input.SetAxis("Mouse Y", v);
    }
};
