/*
 * Fills in the WaypointAnimal hooks for a fox that must be struck several times. RunOrIdle
 * switches between fleeing and idling, with can_Run carrying the start of a run from one frame to
 * the next. onClick counts strikes and, at the last one, swaps the fox for the dead body.
 */
#include "creatures/FoxAi.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

void FoxAi::onClick()
{
    // A refused strike ends the test before the increment, so it is not counted. Accepted strikes
    // 1 and 2 return here and the third goes on.
    if (!CanBeStruck() || ++count < kStrikesToKill)
        return;
    if (Kest::GameManager* manager = Kest::GameManager::Instance(engine()))
        ShowDeadBody(manager->deadFox.get());
    gameObject().SetActive(false);
    Default();
    on_Death.Invoke(*this);
}

void FoxAi::Update()
{
    WaypointAnimal::Update();
    if (!CanBeStruck())
        CanKill = false;
}

engine::NavMeshAgent* FoxAi::agent() const
{
    return foxAgent.get();
}

void FoxAi::FindOwnParts()
{
    FoxAnim = GetComponentInChildren<engine::Animator>();
}

void FoxAi::RunOrIdle()
{
    if (distance > threatDistance) {
        // Marks the next run as a fresh start, so its first frame draws a waypoint even if the fox
        // has not arrived at one.
        can_Run = true;
        CrossFade(FoxAnim.get(), "Fox_Idle03", 0.0f);
        return;
    }
    // A fresh waypoint when the run begins and each time one is reached: drawing one every frame
    // would turn the fox back and forth on the spot.
    if (can_Run || Arrived())
        SetDestination(agent(), getRandompositions());
    CrossFade(FoxAnim.get(), "Fox_Run", 0.0f);
    // From the next frame on, only Arrived() leads to a new waypoint.
    can_Run = false;
}

void FoxAi::describe(engine::TypeBuilder<FoxAi>& type)
{
    type.field("foxAgent", &FoxAi::foxAgent)
        .field<engine::Ref<engine::Button>>("AttackButton", &FoxAi::AttackButton)
        .field<float>("threatDistance", &FoxAi::threatDistance)
        .field<float>("attackDistance", &FoxAi::attackDistance)
        .field<std::vector<engine::Ref<engine::GameObject>>>("movements", &FoxAi::movements)
        .field<engine::SceneEvent>("on_Death", &FoxAi::on_Death);
    type.operation("onClick", &FoxAi::onClick)
        .operation<void>("Default", &FoxAi::Default)
        .operation<void>("lookAtMove", &FoxAi::lookAtMove)
        .operation<void>("deadTurnOff", &FoxAi::deadTurnOff);
}
