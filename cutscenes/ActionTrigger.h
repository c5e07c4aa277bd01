#pragma once
// One scripted action of a character: the animation state it cross-fades to, an optional spot the
// performer is snapped or glided onto, optional hand IK, and scene events at start and stop.
// Placement runs on the game manager's per-frame list from SetAction until it is done; an action
// with no spot never goes on the list.

#include <string>

#include "core/IUpdateOptimizer.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class AnimationEventTriggers;
class HumanoidBehavior;
class StateIK;

class ActionTrigger : public engine::Component, public IUpdateOptimizer {
public:
    bool IsPlayer = false;                          // the performer is the bird when Behavior is empty
    std::string ActionToPerform = "None";           // animation state of the action
    engine::Ref<HumanoidBehavior> Behavior;         // the performer
    engine::Ref<AnimationEventTriggers> AnimationEvents;  // installed on the performer for this action
    engine::Ref<engine::Transform> TeleportPosition;      // spot to place the performer on
    bool Lerp = false;                              // glide onto the spot instead of snapping
    float LerpSpeed = 2.0f;                         // glide rate, per second
    engine::Ref<StateIK> Ik;                        // hand IK switched on for the action
    engine::SceneEvent OnActionStart;
    engine::SceneEvent OnActionStop;
    float PositionSetTimer = 0.5f;   // seconds the snap is re-applied
    float PositionLerpTimer = 2.0f;  // seconds the glide runs
    bool PositionSet = false;        // placement finished
    float timer = 0.0f;              // seconds spent placing

    void SetAction();
    // Stops the animation and the IK; placement is left where it got to.
    void StopAction();

    void AddUpdate() override;
    void RemoveUpdate() override;
    // One frame of placement.
    void TickUpdate() override;

    void OnDisable() override;

    static void describe(engine::TypeBuilder<ActionTrigger>& type);

private:
    bool listed_ = false;  // on the game manager's per-frame list
};

}  // namespace Kest
