#pragma once
// The player's controls for the bird. Once per frame, from the game manager's per-frame list, it
// reads the touch controls, turns the stick into a world-space movement relative to the camera,
// keeps the run and fly toggles and calls CharacterController::Move. CanControl is the one switch
// by which the rest of the game takes the bird from the player; the game manager and the camera
// manager reach it through Kest::IControlSwitch.
//
// Forward is the configured m_Cam, else the camera of the camera manager's brain, reached through
// Kest::ICameraRig and looked up every frame, so a camera that appears after the bird starts (or a
// new brain) is picked up.
//
// Inputs: axes "Horizontal" and "Vertical" (raw values), button "Jump" (a jump request), button
// "Run" (toggles running), key "E" (toggles flight). Presses count in the frame they went down.

#include "core/IControlSwitch.h"
#include "core/IUpdateOptimizer.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class CharacterController;

class ControllerInputManager : public engine::Component, public IUpdateOptimizer, public IControlSwitch {
public:
    bool CanControl = true;                    // controls are live; written by GameManager::SetControlls
    engine::Ref<CharacterController> m_Character;  // the controller on the same object, found at start
    engine::Ref<engine::Transform> m_Cam;      // the camera whose view is forward; configured, else the rig's
    engine::Vector3 m_CamForward{0.0f, 0.0f, 1.0f};  // the camera's forward, flattened and normalised
    engine::Vector3 m_Move{0.0f};              // the movement passed to the controller this frame
    bool m_Jump = false;                       // jump requested this frame
    bool m_Run = false;                        // run toggle; the bird starts walking
    bool m_Fly = false;                        // the fly key went down this frame

    // Finds the camera (warning when there is none) and the controller; runs at start.
    void Init();
    // One frame of input, ending in CharacterController::Move.
    void InputHandler();

    // IUpdateOptimizer: on and off the game manager's per-frame list; the tick is InputHandler.
    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    // IControlSwitch
    bool GetCanControl() const override { return CanControl; }
    void SetCanControl(bool value) override { CanControl = value; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<ControllerInputManager>& type);

private:
    // The configured camera, else the brain's object of the camera rig (null when there is none).
    const engine::Transform* ViewCamera();
    // The view the stick is read against: the configured camera's rotation, or the rig brain's aim
    // (the orbit's own view, which a trailing camera shows a moment later). False without either.
    bool ViewRotation(engine::Quaternion& out);

    engine::Ref<engine::Component> m_CameraRig;  // the component that implements ICameraRig
    bool m_CamConfigured = false;                // m_Cam came from the scene, not from the rig
};

}  // namespace Kest
