/*
 * Runs the shared frame of a waypoint animal: measure the distance to the bird, let the subclass
 * run or idle, then either release the slow motion or hold the strike set-up. Start sends the
 * agent to a first random waypoint; this code picks no later one itself.
 */
#include "creatures/WaypointAnimal.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

engine::Vector3 WaypointAnimal::getRandompositions()
{
    if (!movements.empty()) {
        const int index = engine().random.Range(0, static_cast<int>(movements.size()));
        // A drawn slot whose object is null falls through to the animal's own position, so even a
        // non-empty list can end there.
        if (engine::GameObject* waypoint = movements[static_cast<std::size_t>(index)].get())
            return waypoint->transform().position();
    }
    if (!reportedNoWaypoints_) {
        engine().debug.LogError("'" + gameObject().name() + "' has no waypoints to wander to");
        reportedNoWaypoints_ = true;
    }
    return transform().position();
}

void WaypointAnimal::Default()
{
    RestoreNormalSpeed(AttackButton.get());
}

void WaypointAnimal::deadTurnOff()
{
    if (Kest::GameManager* manager = Kest::GameManager::Instance(engine()))
        if (engine::GameObject* body = manager->deadFox.get())
            body->SetActive(false);
}

engine::Button* WaypointAnimal::strikeButton() const
{
    return AttackButton.get();
}

void WaypointAnimal::Start()
{
    FindOwnParts();
    FindPlayer();
    SetDestination(agent(), getRandompositions());
}

void WaypointAnimal::Update()
{
    distance = MeasureDistance();
    RunOrIdle();
    // CanBeStruck reads this flag, so it has to be updated first.
    SetInRange(distance <= attackDistance);
    if (!CanBeStruck()) {
        ReleaseSlowMotion(AttackButton.get());
        return;
    }
    CrossFade(PlayerAnim.get(), "Attack", 1.0f);
    // Comes after RunOrIdle so that the halt is the agent's last order from this frame.
    Stop(agent());
    ShowButton(AttackButton.get(), true);
    EnterSlowMotion();
    engine().debug.Log("kill");
}

bool WaypointAnimal::Arrived() const
{
    const engine::NavMeshAgent* walker = agent();
    // A missing agent counts as arrived; a pending path does not, whatever distance remains.
    return !walker || (!walker->pathPending() && walker->remainingDistance() <= walker->stoppingDistance);
}
