#pragma once
// A state behaviour of the bird's animator controller: sets one animator bool when its state is
// entered, on every update of the state, and when it is left. The controller asset uses it to raise
// and clear "Jumping", "Interacting", "Dash" and "FreezeRotation", which the CharacterController reads.

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {
template <class T>
class BehaviourBuilder;
}

class m_AnimatorSetBool : public engine::StateMachineBehaviour {
public:
    std::string BoolString = "StickToGround";  // the animator bool parameter written
    bool BoolEnterValue = false;               // written when the state is entered
    bool BoolUpdate = false;                   // written on every update of the state
    bool BoolExitValue = false;                // written when the state is left

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    static void describe(engine::BehaviourBuilder<m_AnimatorSetBool>& type);
};
