/*
 * Gives the prey animals their shared means: finding and measuring the bird, claiming and
 * releasing slow motion together with the strike button, and null-guarded calls on animators and
 * agents. The animal itself is the holder of the slow motion, and slowing_ remembers the claim, so
 * leaving range and being disabled can share one release path.
 */
#include "creatures/PreyAnimal.h"

#include <limits>

#include "core/GameManager.h"
#include "creatures/SlowMotion.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

void PreyAnimal::lookAtMove()
{
    engine::GameObject* bird = player.get();
    if (!bird)
        return;
    engine::Transform& turned = bird->transform();
    turned.LookAt(transform().position());
    // Only the yaw of LookAt is kept, so an animal lower or higher than the bird does not tip it
    // over.
    turned.setEulerAngles(engine::Vector3(0.0f, turned.eulerAngles().y, 0.0f));
}

bool PreyAnimal::FindPlayer()
{
    Kest::GameManager* manager = Kest::GameManager::Instance(engine());
    engine::Animator* bird = manager ? manager->Player.get() : nullptr;
    if (!bird)
        return false;
    PlayerAnim = bird;
    player = &bird->gameObject();
    return true;
}

float PreyAnimal::MeasureDistance()
{
    // The lookup is repeated on each call until a bird exists; until then the huge distance fails
    // a within-radius test.
    if (!player && !FindPlayer())
        return std::numeric_limits<float>::max();
    return engine::Vec3::Distance(transform().position(), player->transform().position());
}

void PreyAnimal::ShowButton(engine::Button* button, bool shown) const
{
    if (button)
        button->gameObject().SetActive(shown);
}

void PreyAnimal::EnterSlowMotion()
{
    SlowMotion::Enter(engine(), *this);
    slowing_ = true;
}

void PreyAnimal::RestoreNormalSpeed(engine::Button* button)
{
    ShowButton(button, false);
    SlowMotion::Leave(engine(), *this);
    slowing_ = false;
}

void PreyAnimal::ReleaseSlowMotion(engine::Button* button)
{
    // Once released, later frames leave the shared button to whichever animal is showing it.
    if (slowing_)
        RestoreNormalSpeed(button);
}

void PreyAnimal::OnDisable()
{
    // Hidden or unloaded while it holds the game slowed down: normal speed comes back, the button goes.
    ReleaseSlowMotion(strikeButton());
}

void PreyAnimal::ShowDeadBody(engine::GameObject* body) const
{
    if (!body)
        return;
    // Placed before it is activated, so the body does not appear at its former spot.
    body->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    body->SetActive(true);
}

void PreyAnimal::CrossFade(engine::Animator* animator, std::string_view state, float duration)
{
    if (animator)
        animator->CrossFade(state, duration);
}

void PreyAnimal::SetDestination(engine::NavMeshAgent* agent, const engine::Vector3& target)
{
    // Asked again for the same point every frame: the route already planned (or being planned) stands.
    if (!agent || (agent->destination() == target && (agent->pathPending() || agent->hasPath())))
        return;
    // Also reached for an unchanged target when the agent has neither a route nor one pending.
    agent->SetDestination(target);
}

void PreyAnimal::Stop(engine::NavMeshAgent* agent)
{
    if (agent)
        agent->isStopped = true;
}
