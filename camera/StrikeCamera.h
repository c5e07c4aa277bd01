#pragma once
// Frames a strike: while a prey or a crow holds the game slowed (the holder of the engine's
// slowest slow-motion hold, a component on the prey's object), this camera shows the bird and its
// prey side by side from a little behind and above them, so the prey never hides behind the bird;
// when the game runs again it hands back. The brain blends in with BlendIn and back with BlendOut
// (both in game time: slowed, BlendIn takes about three times as long in real time), and the
// default blend the brain had before is given back once the return has begun.
//
// The player steers as before: the shot's aim (what the bird's input is relative to) is the aim of
// the live gameplay camera in SteerBy with the highest priority, not the strike's own view.
//
// Its priority is its own to set: Priority while it frames a strike, IdlePriority (below every
// other camera) otherwise, written in LateUpdate. It is placed on the side of the bird that the
// camera was on when the strike began, across the line from the bird to its prey (a prey right
// above or below the bird keeps the line it had, the view's own at first); the line turns after a
// prey that flies round the bird at most TurnRate, so the shot circles with it rather than jumping
// across, and the shot eases after the two on real time (Smoothing). Allocates nothing per frame.

#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class CameraBrain;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class StrikeCamera : public engine::VirtualCameraBase {
public:
    static constexpr int kIdlePriority = -1000;

    // --- configuration (m_Follow: the bird's body; m_FieldOfView: the shot's lens) ---
    std::vector<engine::Ref<engine::VirtualCameraBase>> SteerBy;  // the gameplay cameras
    engine::Ref<engine::CameraBrain> Brain;                       // whose default blend it sets
    int Priority = 15;  // while framing: above the gameplay cameras, below shots and dialogues
    engine::CameraBlendDefinition BlendIn{engine::CameraBlendDefinition::Style::EaseInOut, 0.25f};
    engine::CameraBlendDefinition BlendOut{engine::CameraBlendDefinition::Style::EaseInOut, 0.6f};
    float Back = 2.0f;        // metres behind the middle of bird and prey, along the line between them
    float Side = 3.2f;        // metres out to the side of that line
    float Height = 1.4f;      // metres above the lower of the two points it aims at
    float BirdHeight = 0.6f;  // metres above the bird's position where the shot aims on it
    float PreyHeight = 0.2f;  // the same on the prey
    float Shift = 0.5f;       // metres the aim moves to the shot's right: the pair sits left of the middle
    float Smoothing = 0.2f;   // seconds of real time, time constant of the easing
    float TurnRate = 90.0f;   // degrees per second of real time the line to the prey turns at most

    // --- state ---
    bool framing = false;
    engine::Ref<engine::Transform> prey;  // the framed prey's transform while framing

    void Awake() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<StrikeCamera>& type);

protected:
    void ComputeState(float dt, bool snap, engine::CameraState& state) override;
    bool AimsApart() const override { return true; }

private:
    // The slowest slow-motion holder's transform, when it is a component of an active object.
    engine::Transform* Holder() const;
    void Begin(engine::Transform& framed);
    void End();
    // Where the shot wants to be and look this update; turns the line to the prey by at most
    // `maxTurn` degrees (negative: at once).
    bool Wanted(float maxTurn, engine::Vector3& position, engine::Vector3& look);
    // Turns along_ toward `toward` (level, unit) by at most `maxTurn` degrees (negative: all the way).
    void TurnLine(const engine::Vector3& toward, float maxTurn);
    const engine::CameraState* Steering() const;

    engine::Vector3 look_{0.0f};
    engine::Vector3 along_{0.0f, 0.0f, 1.0f};  // level, unit: from the bird toward its prey
    float sideSign_ = 1.0f;
    bool snapFraming_ = false;
    bool restorePending_ = false;
    engine::CameraBlendDefinition savedBlend_;
};
