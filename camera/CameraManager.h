#pragma once
// The game's one entry point to the camera rig. Once per physics step it pushes the look input into
// every free-look camera and turns the follow pivot with the same input, keeping the pivot on the
// bird; it also switches the brain's default blend and update method for shots, cutscenes and
// dialogues, shakes the camera and turns everything to look along the bird's heading on request.
//
// The free-look cameras read no input of their own: Init clears their input-axis names and all look
// input is pushed from here. Ticks come from the game manager's per-physics-step list, not the
// per-frame one, so turn figures are per step whatever the frame rate.

#include <vector>

#include "core/ICameraRig.h"
#include "core/IUpdateOptimizer.h"
#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Engine;
class FreeLookCamera;
class ImpulseSource;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class GameManager;

class CameraManager : public engine::Component, public IUpdateOptimizer, public ICameraRig {
public:
    bool InitFromGameManager = true;  // initialise from the game manager's initialisation list, else at start
    engine::Ref<engine::CameraBrain> CameraBrain;      // the brain on the rendering camera; configured
    engine::Ref<engine::Transform> FollowTarget;       // the follow pivot; a child of the bird until Init
    engine::Vector3 FollowTargetOffset{0.0f};          // world-space offset of the pivot from the bird, metres
    std::vector<engine::Ref<engine::FreeLookCamera>> MainCamera;  // the orbiting gameplay cameras
    engine::Ref<engine::ImpulseSource> DefaultCameraShaker;       // source of Shake

    float m_TurnSpeed = 1.5f;      // degrees of pivot turn per unit of look input, per physics step
    float m_TurnSmoothing = 0.0f;  // above 0: the pivot slerps toward its target by m_TurnSmoothing * dt per step
    float m_LookAngle = 0.0f;      // this step's yaw increment, degrees (not a running total)
    float m_TiltAngle = 0.0f;      // this step's pitch increment, degrees (not a running total)
    engine::Quaternion m_PivotTargetRot = engine::Quat::identity;  // this step's rotation increment

    engine::Ref<engine::Camera> camera;          // the Camera on CameraBrain's object; found in Init
    engine::Ref<GameManager> gameManager;        // cached in Init
    engine::Ref<engine::Component> Controller;   // the player's input component (an IControlSwitch); found in Init
    float x = 0.0f;  // the last look input pushed, horizontal
    float y = 0.0f;  // the last look input pushed, vertical

    // The stored manager, or (none stored, or destroyed) the first one in the loaded scenes.
    static CameraManager* Instance(engine::Engine& engine);

    // Caches the rig and the player, clears the free-looks' input names and detaches the pivot
    // from the bird, keeping its world placement.
    void Init();
    // Put TickUpdate on / take it off the game manager's per-physics-step list; nothing without one.
    void AddUpdate() override;
    void RemoveUpdate() override;
    // One physics step: CameraInputCheck.
    void TickUpdate() override;
    // Pushes the look input (or zero while the player has no control) and turns the pivot.
    void CameraInputCheck();
    // Input of this step for every free-look: horizontal axis input = h, vertical axis input = v.
    void SetCamerasValue(float h, float v);
    // One impulse from DefaultCameraShaker with its configured defaults.
    void Shake();
    void ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod m);
    // The brain's default blend becomes a copy of `blend` and stays so until the next change.
    void BlendModeChange(const engine::CameraBlendDefinition& blend);
    // Turns the pivot to the bird's heading and puts every free-look's heading on the bird's yaw.
    void CameraResetBack();
    // ICameraRig: the brain of Instance (this manager's own when it is the Instance).
    engine::CameraBrain* GameplayCameraBrain() const override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<CameraManager>& type);

private:
    // Keeps the pivot between 20 degrees above and 70 degrees below the horizon, with no roll.
    static void LimitPitch(engine::Transform& pivot);
    bool PlayerHasControl() const;

    static engine::Ref<CameraManager> s_Instance;
};

}  // namespace Kest
