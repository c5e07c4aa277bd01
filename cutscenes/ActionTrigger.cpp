/*
 * Starts and stops one scripted action on a performer and, when a spot is given, places the
 * performer there over several frames. SetAction resets the placement state, hands the action to
 * the HumanoidBehavior, switches on the extras and joins the game manager's tick list. TickUpdate
 * then moves the body until its timer runs out and takes itself off the list. The listed_ flag
 * pairs each registration with one removal, also when the component is disabled midway.
 */
#include "cutscenes/ActionTrigger.h"

#include "core/GameManager.h"
#include "cutscenes/HumanoidBehavior.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "missions/AnimationEventTriggers.h"
#include "player/StateIK.h"

namespace Kest {

void ActionTrigger::SetAction()
{
    // Without this reset a repeated action would be dropped from the list on its first tick,
    // because the earlier placement counts as finished.
    PositionSet = false;
    timer = 0.0f;
    // The player's behaviour is looked up on first use and kept in Behavior, so later calls skip
    // the search.
    if (IsPlayer && !Behavior) {
        GameManager* manager = GameManager::Instance(engine());
        if (engine::Animator* player = manager ? manager->Player.get() : nullptr)
            Behavior = player->gameObject().GetComponent<HumanoidBehavior>();
    }
    HumanoidBehavior* performer = Behavior.get();
    if (!performer) {
        engine().debug.LogWarning("ActionTrigger \"" + gameObject().name() + "\": no performer for \"" +
                                  ActionToPerform + "\"");
        // With no performer nothing starts: no IK, no placement and no OnActionStart.
        return;
    }
    performer->SetAction(ActionToPerform, *this);
    // An action without its own events leaves those already on the performer in place.
    if (AnimationEvents)
        performer->AnimationTriggers = AnimationEvents;
    if (StateIK* ik = Ik.get())
        ik->SetIk(true);
    if (TeleportPosition)
        AddUpdate();
    OnActionStart.Invoke(*this);
}

void ActionTrigger::StopAction()
{
    if (HumanoidBehavior* performer = Behavior.get())
        performer->StopAction();
    if (StateIK* ik = Ik.get())
        ik->SetIk(false);
    OnActionStop.Invoke(*this);
}

void ActionTrigger::AddUpdate()
{
    // Calling SetAction again during placement restarts the timer but must not register a second
    // tick.
    if (listed_)
        return;
    if (GameManager* manager = GameManager::Instance(engine())) {
        manager->m_TickUpdate.Add(GameManager::TickOf(this));
        // Set only once registered, so a call made before the manager exists can be repeated
        // later.
        listed_ = true;
    }
}

void ActionTrigger::RemoveUpdate()
{
    if (!listed_)
        return;
    // Cleared even when the manager is already gone, since there is then no list to leave.
    listed_ = false;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Remove(GameManager::TickOf(this));
}

void ActionTrigger::TickUpdate()
{
    const HumanoidBehavior* performer = Behavior.get();
    const engine::Transform* spot = TeleportPosition.get();
    // Also ends the ticking when the performer or the spot disappears midway.
    if (PositionSet || !performer || !spot) {
        RemoveUpdate();
        return;
    }
    engine::Transform& body = performer->transform();
    const float dt = engine().time.deltaTime;
    if (Lerp) {
        // Each tick covers a share of the remaining gap: at 0.02 s and speed 2 that is 4%, so
        // about 1.7% of the gap is left after 100 ticks (2 s). The clamp stops a long frame from
        // overshooting the spot.
        const float share = engine::Mathf::Clamp01(dt * LerpSpeed);
        body.SetPositionAndRotation(engine::Vec3::Lerp(body.position(), spot->position(), share),
                                    engine::Quat::Slerp(body.rotation(), spot->rotation(), dt * LerpSpeed));
    } else {
        body.SetPositionAndRotation(spot->position(), spot->rotation());
    }
    timer += dt;
    // The end is decided by time, not by closeness to the spot.
    if (timer >= (Lerp ? PositionLerpTimer : PositionSetTimer)) {
        PositionSet = true;
        RemoveUpdate();
    }
}

void ActionTrigger::OnDisable()
{
    RemoveUpdate();
}

void ActionTrigger::describe(engine::TypeBuilder<ActionTrigger>& type)
{
    type.field("IsPlayer", &ActionTrigger::IsPlayer)
        .field("ActionToPerform", &ActionTrigger::ActionToPerform)
        .field("Behavior", &ActionTrigger::Behavior)
        .field("AnimationEvents", &ActionTrigger::AnimationEvents)
        .field("TeleportPosition", &ActionTrigger::TeleportPosition)
        .field("Lerp", &ActionTrigger::Lerp)
        .field("LerpSpeed", &ActionTrigger::LerpSpeed)
        .field("Ik", &ActionTrigger::Ik)
        .field("OnActionStart", &ActionTrigger::OnActionStart)
        .field("OnActionStop", &ActionTrigger::OnActionStop)
        .field("PositionSetTimer", &ActionTrigger::PositionSetTimer)
        .field("PositionLerpTimer", &ActionTrigger::PositionLerpTimer);
    type.operation("SetAction", &ActionTrigger::SetAction).operation("StopAction", &ActionTrigger::StopAction);
}

}  // namespace Kest
