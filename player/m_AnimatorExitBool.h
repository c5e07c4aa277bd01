#pragma once
// A state behaviour of the bird's animator controller: clears one animator bool when its state is left.

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {
template <class T>
class BehaviourBuilder;
}

class m_AnimatorExitBool : public engine::StateMachineBehaviour {
public:
    std::string BoolString;  // the animator bool parameter set to false on leaving the state

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    static void describe(engine::BehaviourBuilder<m_AnimatorExitBool>& type);
};
