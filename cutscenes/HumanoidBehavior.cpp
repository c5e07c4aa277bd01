/*
 * Plays named actions on a character's animator and turns the character toward targets. Start
 * finds the animator and asks the default action to begin; SetAction records the action and fades
 * it in, and StopAction fades back to the idle state. These calls tolerate a missing animator,
 * default action or event table by skipping that part.
 */
#include "cutscenes/HumanoidBehavior.h"

#include "cutscenes/ActionTrigger.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "missions/AnimationEventTriggers.h"

namespace Kest {

namespace {
constexpr float kActionFadeSeconds = 0.1f;
}

void HumanoidBehavior::Init()
{
    // The animator is looked up before the default action starts, so that an action begun from
    // there has something to fade.
    m_Animator = gameObject().GetComponent<engine::Animator>();
    SetDefaultState();
}

void HumanoidBehavior::SetDefaultState()
{
    if (ActionTrigger* action = DefaultAction.get())
        action->SetAction();
}

void HumanoidBehavior::SetAction(const std::string& name, ActionTrigger& trigger)
{
    // The trigger and name are recorded even when there is no animator to show the action.
    CurrentTrigger = &trigger;
    ActionPerforming = name;
    if (engine::Animator* animator = m_Animator.get()) {
        animator->CrossFadeInFixedTime(name, kActionFadeSeconds);
        animator->SetBool("Action", true);
    }
}

void HumanoidBehavior::StopAction()
{
    // CurrentTrigger and ActionPerforming are left as they are, so after a stop they still name
    // the last action.
    if (engine::Animator* animator = m_Animator.get()) {
        animator->SetBool("Action", false);
        animator->CrossFadeInFixedTime("None", kActionFadeSeconds);
    }
}

void HumanoidBehavior::ActionEvents(const std::string& eventName)
{
    if (AnimationEventTriggers* table = AnimationTriggers.get())
        table->EventTrigger(eventName);
}

void HumanoidBehavior::LookAt(const engine::Transform* target, float rate)
{
    if (!target)
        return;
    engine::Transform& self = transform();
    const engine::Vector3 toward = target->position() - self.position();
    // A target at the same position gives no direction to face, so the rotation is kept.
    if (toward == engine::Vector3(0.0f))
        return;
    engine::Quaternion look = engine::Quat::LookRotation(toward);
    // Dropping x and z leaves only the turn about the vertical axis, so a higher or lower target
    // does not tilt the character. What remains is shorter than unit length and must be normalized
    // before the Slerp.
    look.x = 0.0f;
    look.z = 0.0f;
    look = engine::Quat::Normalize(look);
    // The share applies to the turn still left, so the motion slows as it nears the target: a
    // frame of 0.02 s at rate 5 covers 0.1 of the remaining angle.
    self.setRotation(engine::Quat::Slerp(self.rotation(), look, engine().time.deltaTime * rate));
}

void HumanoidBehavior::Start()
{
    Init();
}

void HumanoidBehavior::describe(engine::TypeBuilder<HumanoidBehavior>& type)
{
    type.field("CharacterName", &HumanoidBehavior::CharacterName)
        .field("DefaultAction", &HumanoidBehavior::DefaultAction)
        .field("ActionPerforming", &HumanoidBehavior::ActionPerforming)
        .field("AnimationTriggers", &HumanoidBehavior::AnimationTriggers);
    type.operation("SetDefaultState", &HumanoidBehavior::SetDefaultState)
        .operation("StopAction", &HumanoidBehavior::StopAction)
        .operation("ActionEvents", &HumanoidBehavior::ActionEvents);
}

}  // namespace Kest
