/*
 * Leaving the state writes false whatever the bool held; entering or updating the state writes
 * nothing from here.
 */
#include "player/m_AnimatorExitBool.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BehaviourBuilder.h"

void m_AnimatorExitBool::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&)
{
    animator.SetBool(BoolString, false);
}

void m_AnimatorExitBool::describe(engine::BehaviourBuilder<m_AnimatorExitBool>& type)
{
    type.field("BoolString", &m_AnimatorExitBool::BoolString);
}
