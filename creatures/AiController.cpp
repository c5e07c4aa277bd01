/*
 * Fills in the hooks of WaypointAnimal for a prey animal that flees on its nav mesh agent and dies
 * at the first accepted strike. RunOrIdle picks the behaviour from the measured distance, and
 * onClick ends the animal's life.
 */
#include "creatures/AiController.h"

#include "engine/animation/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void AiController::onClick()
{
    if (!CanBeStruck())
        return;
    Default();
    gameObject().SetActive(false);
    // Fired last, once the animal has been reset and switched off.
    on_Death.Invoke(*this);
}

engine::NavMeshAgent* AiController::agent() const
{
    return Agent.get();
}

void AiController::FindOwnParts()
{
    Anim = GetComponentInChildren<engine::Animator>();
}

void AiController::RunOrIdle()
{
    if (distance >= threatDistance) {
        CrossFade(Anim.get(), "idle2", 0.0f);
        return;
    }
    // Between waypoints nothing is called, so the current route and clip carry on. At exactly
    // threatDistance the animal is already idle.
    if (Arrived()) {
        SetDestination(agent(), getRandompositions());
        CrossFade(Anim.get(), "run", 0.0f);
    }
}

void AiController::describe(engine::TypeBuilder<AiController>& type)
{
    // Inherited members need the explicit type argument, because a pointer to one has the base
    // class's type.
    type.field("Agent", &AiController::Agent)
        .field<engine::Ref<engine::Button>>("AttackButton", &AiController::AttackButton)
        .field<float>("threatDistance", &AiController::threatDistance)
        .field<float>("attackDistance", &AiController::attackDistance)
        .field<std::vector<engine::Ref<engine::GameObject>>>("movements", &AiController::movements)
        .field<engine::SceneEvent>("on_Death", &AiController::on_Death);
    type.operation("onClick", &AiController::onClick)
        .operation<void>("Default", &AiController::Default)
        .operation<void>("lookAtMove", &AiController::lookAtMove)
        .operation<void>("deadTurnOff", &AiController::deadTurnOff);
}
