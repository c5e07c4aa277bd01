/*
 * Steers the rabbit from one measured distance per frame, which picks its destination and
 * animation and decides whether it can be struck. Entering striking range runs a one-time set-up
 * guarded by CanKill, and leaving it clears that guard. Clicks arrive separately through OnClick,
 * which trusts the range flag that the last Update stored, and the third accepted one leads to
 * Die.
 */
#include "creatures/aiMovement.h"

#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

engine::Vector3 aiMovement::getNewRandomPosition()
{
    // The upper bound is exclusive, so 446 itself is not drawn.
    const int x = engine().random.Range(440, 446);
    const int z = engine().random.Range(440, 448);
    const engine::Vector3 point(static_cast<float>(x), 22.0f, static_cast<float>(z));
    engine::Debug& debug = engine().debug;
    debug.Log("KITNI DAFA AYA");
    debug.Log(std::to_string(x));
    debug.Log(std::to_string(z));
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", point.x, point.y, point.z);
    debug.Log(text);
    return point;
}

void aiMovement::OnClick()
{
    // The button is shared between animals, so a click meant for another one must not add to this
    // count.
    if (!CanBeStruck())
        return;
    if (++count >= kStrikesToKill)
        Die();
}

void aiMovement::Default()
{
    RestoreNormalSpeed(attackButton.get());
}

void aiMovement::deadTurnOff()
{
    if (Kest::GameManager* manager = Kest::GameManager::Instance(engine()))
        if (engine::GameObject* body = manager->deadRabbit.get())
            body->SetActive(false);
}

engine::Button* aiMovement::strikeButton() const
{
    return attackButton.get();
}

void aiMovement::Start()
{
    newAgent = GetComponentInChildren<engine::NavMeshAgent>();
    Anim = GetComponentInChildren<engine::Animator>();
    FindPlayer();
    DestinationPosition = getNewRandomPosition();
    SetDestination(newAgent.get(), DestinationPosition);
    CrossFade(Anim.get(), "Rab_Run", 1.0f);
}

void aiMovement::Update()
{
    distance = MeasureDistance();
    engine::NavMeshAgent* agent = newAgent.get();
    const bool fleeing = distance < Targetdistance;
    // With the default radii, a bird at 5 m makes the rabbit flee without being strikable; at 1.5
    // m both hold.
    SetDestination(agent, fleeing ? position : DestinationPosition);
    CrossFade(Anim.get(), fleeing ? "Rab_Run" : "Rab_Idle01", 1.0f);
    SetInRange(distance < killdistance);
    if (!CanBeStruck()) {
        // Re-arms the set-up below for the next time the bird comes into range.
        CanKill = false;
        ReleaseSlowMotion(attackButton.get());
        return;
    }
    lookAtMove();
    // Past this point the work is done once per entry into range; only the turn of the bird above
    // repeats on each strikable frame.
    if (CanKill)
        return;
    Stop(agent);
    ShowButton(attackButton.get(), true);
    EnterSlowMotion();
    CrossFade(PlayerAnim.get(), "Attack", 1.0f);
    engine().debug.Log("kill");
    CanKill = true;
}

void aiMovement::Die()
{
    if (engine::GameObject* live = rabbit.get())
        live->SetActive(false);
    if (Kest::GameManager* manager = Kest::GameManager::Instance(engine()))
        ShowDeadBody(manager->deadRabbit.get());
    // Death can come while the game is slowed, so normal speed returns before the listeners of
    // ON_DEATH run.
    Default();
    ON_DEATH.Invoke(*this);
    // A rabbit that is brought back needs the full three strikes again.
    count = 0;
}

void aiMovement::describe(engine::TypeBuilder<aiMovement>& type)
{
    type.field("attackButton", &aiMovement::attackButton)
        .field("Targetdistance", &aiMovement::Targetdistance)
        .field("killdistance", &aiMovement::killdistance)
        .field("position", &aiMovement::position)
        .field("rabbit", &aiMovement::rabbit)
        .field("ON_DEATH", &aiMovement::ON_DEATH);
    type.operation("OnClick", &aiMovement::OnClick)
        .operation("Default", &aiMovement::Default)
        .operation<void>("lookAtMove", &aiMovement::lookAtMove)
        .operation("deadTurnOff", &aiMovement::deadTurnOff);
}
