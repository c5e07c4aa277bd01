/*
 * Chases a target by letting a navigation agent plan while the character controller does the
 * moving. Start gathers the parts and launches a routine that waits for the game manager and then
 * targets its Player. Each physics step realigns the agent with the character, renews the
 * destination and passes the agent's desired velocity, or zero, to the controller. The agent is
 * therefore only a planner, and its position has to be corrected before Movement reads from it.
 */
#include "creatures/chaser/AIController.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"

namespace Kest {

namespace {
constexpr float kChaserDegreesToRadians = 0.017453292f;
}

void AIController::SetTarget(engine::GameObject* newTarget)
{
    target = newTarget;
}

void AIController::SetTargetPlayer()
{
    target = PlayerObject();
}

bool AIController::ReachDestination() const
{
    const engine::NavMeshAgent* a = agent.get();
    if (!a)
        return false;
    // The squared length is compared with exactly zero, so an agent that still creeps along its
    // path has not arrived.
    const engine::Vector3 v = a->velocity();
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance &&
           (!a->hasPath() || glm::dot(v, v) == 0.0f) && a->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

engine::Vector3 AIController::DirFromAngel(float angle, bool global) const
{
    if (!global)
        angle += transform().eulerAngles().y;
    const float radians = angle * kChaserDegreesToRadians;
    return engine::Vector3(std::sin(radians), 0.0f, std::cos(radians));
}

engine::Routine AIController::FindPlayer()
{
    // Waits for the manager only; if its Player is still empty then, the target becomes null and
    // the character stands.
    while (!GameManager::Instance(engine()))
        co_await engine::NextFrame{};
    SetTargetPlayer();
}

void AIController::Movement()
{
    engine::GameObject* goal = target.get();
    engine::NavMeshAgent* a = agent.get();
    if (!goal || !a) {
        // The controller still gets a zero move, so it is told to stand rather than left with its
        // previous input.
        MoveCharacter(engine::Vector3(0.0f));
        return;
    }
    a->isStopped = false;
    a->SetDestination(goal->transform().position());
    // Must be set before ReachDestination below, which compares against the agent's own stopping
    // distance.
    a->stoppingDistance = StoppingDistance;
    MoveCharacter(ReachDestination() ? engine::Vector3(0.0f) : a->desiredVelocity());
}

void AIController::Start()
{
    agent = GetComponentInChildren<engine::NavMeshAgent>();
    character = GetComponent<CharacterController>();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->setEnabled(true);
        // An agent on this very object is not reparented, since a transform cannot be its own
        // parent.
        if (&a->gameObject() != &gameObject())
            a->transform().SetParent(&transform());
        // Keeps the agent from turning its transform, as facing is left to the controller.
        a->updateRotation = false;
        a->updatePosition = true;
    }
    m_Animator = GetComponent<engine::Animator>();
    StartRoutine(FindPlayer());
}

void AIController::FixedUpdate()
{
    if (engine::NavMeshAgent* a = agent.get()) {
        const engine::Vector3 here = transform().position();
        // With the 0.5 m limit, a 0.3 m drift is closed by setting the transform and a 0.8 m push
        // by a warp.
        if (glm::distance(here, a->transform().position()) > kWarpDistance)
            a->Warp(here);
        else
            a->transform().setPosition(here);
    }
    Movement();
}

void AIController::MoveCharacter(const engine::Vector3& move)
{
    if (CharacterController* c = character.get())
        c->Move(move, false);
}

engine::GameObject* AIController::PlayerObject() const
{
    GameManager* manager = GameManager::Instance(engine());
    engine::Animator* player = manager ? manager->Player.get() : nullptr;
    return player ? &player->gameObject() : nullptr;
}

void AIController::describe(engine::TypeBuilder<AIController>& type)
{
    type.field("target", &AIController::target)
        .field("StoppingDistance", &AIController::StoppingDistance, {0.0f, 10000.0f})
        .operation("SetTarget", &AIController::SetTarget)
        .operation("SetTargetPlayer", &AIController::SetTargetPlayer)
        .operation("Movement", &AIController::Movement);
}

}  // namespace Kest
