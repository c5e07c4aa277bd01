/*
 * Three callbacks write the same parameter, so the latest one wins: BoolEnterValue lasts only
 * until the first update writes BoolUpdate, and BoolExitValue is what the state leaves behind.
 */
#include "player/m_AnimatorSetBool.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BehaviourBuilder.h"

void m_AnimatorSetBool::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&)
{
    animator.SetBool(BoolString, BoolEnterValue);
}

void m_AnimatorSetBool::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&)
{
    // Repeated on each update, so a value written elsewhere in between does not last.
    animator.SetBool(BoolString, BoolUpdate);
}

void m_AnimatorSetBool::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&)
{
    animator.SetBool(BoolString, BoolExitValue);
}

void m_AnimatorSetBool::describe(engine::BehaviourBuilder<m_AnimatorSetBool>& type)
{
    type.field("BoolString", &m_AnimatorSetBool::BoolString)
        .field("BoolEnterValue", &m_AnimatorSetBool::BoolEnterValue)
        .field("BoolUpdate", &m_AnimatorSetBool::BoolUpdate)
        .field("BoolExitValue", &m_AnimatorSetBool::BoolExitValue);
}
