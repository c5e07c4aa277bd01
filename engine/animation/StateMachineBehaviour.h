#pragma once
// Game code attached to an animator state. The animator calls OnStateEnter when the state starts
// playing (at the start of a cross-fade into it), OnStateUpdate on every later evaluation while it
// plays (also while it fades in or out), and OnStateExit when it stops (at the end of the cross-fade
// that leaves it, or at once on Play).
//
// Each animator gets its own copies of its controller's behaviours, so a behaviour may keep state.
// A behaviour class is default- and copy-constructible and lists its asset fields in
// `static void describe(engine::BehaviourBuilder<T>&)`; see BehaviourRegistry.

#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}

    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = default;
    virtual ~StateMachineBehaviour() = default;
};

}  // namespace engine
