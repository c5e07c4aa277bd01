/*
 * Runs one mission from enabling to a single reported outcome. OnEnable clears ended_, takes the
 * HUD and places the player, then starts the routine that fires OnInit. Completion, failure and
 * skip all pass through End, which lets the first one per enabling go on to the HUD, the analytics
 * and the scene events.
 */
#include "missions/Activity.h"

#include <string>

#include "core/GameManager.h"
#include "core/IMissionScreens.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Kest {

void Activity::OnActivityInit()
{
    StartRoutine(InitAfterDelay());
}

// The outcome is claimed only when the wait is over: with a delay of 3, a failure after 1 second
// is reported and this completion is then dropped.
void Activity::ActivityComplete(float delay)
{
    StartRoutine(CompleteAfter(delay));
}

void Activity::ActivityComplete()
{
    // Claimed before the HUD and OnComplete run, so a scene call that reports an outcome again
    // from inside them is refused instead of recursing.
    if (!End("completion"))
        return;
    if (IMissionScreens* hud = Screens())
        hud->MissionComplete(Cash);
    Analytics(" Activity Completed");
    OnComplete.Invoke();
}

void Activity::ActivityFailed()
{
    if (!End("failure"))
        return;
    if (IMissionScreens* hud = Screens())
        hud->MissionFailed();
    OnFailed.Invoke();
}

void Activity::ActivitySkipped()
{
    if (!End("skip"))
        return;
    if (IMissionScreens* hud = Screens())
        hud->MissionSkip(Cash);
    OnComplete.Invoke();
    Analytics(" Activity Skipped");
}

void Activity::Awake()
{
    // An object inactive until now wakes inside Select's SetActive(true); selecting_ tells that
    // wake from the one at scene load.
    if (!selecting_)
        gameObject().SetActive(false);
}

void Activity::OnEnable()
{
    // Cleared before the start wait begins: a flag left from the previous run would suppress
    // OnInit and refuse every outcome.
    ended_ = false;
    IMissionScreens* hud = IMissionScreens::Instance(engine());
    UI = dynamic_cast<engine::Component*>(hud);
    if (engine::Transform* marker = PlayerInitPosition.get()) {
        if (GameManager* manager = GameManager::Instance(engine()))
            manager->SetPlayerPosition(*marker);
    }
    Analytics(" Activity Start");
    OnActivityInit();
}

void Activity::Select()
{
    selecting_ = true;
    gameObject().SetActive(true);
    selecting_ = false;
}

engine::Routine Activity::InitAfterDelay()
{
    co_await engine::WaitForSeconds{OnInitDelayTimer};
    if (ended_) {
        engine().debug.Log(gameObject().name() + " has ended; its opening steps do not start");
        co_return;
    }
    OnInit.Invoke();
}

engine::Routine Activity::CompleteAfter(float delay)
{
    co_await engine::WaitForSeconds{delay};
    ActivityComplete();
}

bool Activity::End(const char* outcome)
{
    if (ended_) {
        engine().debug.Log(gameObject().name() + " has ended; a later " + outcome + " is not reported");
        return false;
    }
    ended_ = true;
    return true;
}

IMissionScreens* Activity::Screens() const
{
    // Casting an empty reference gives null, so without a HUD the outcome methods skip the panel
    // and still fire their events.
    return dynamic_cast<IMissionScreens*>(UI.get());
}

// The activity's analytics line: its object's name followed by `suffix`.
void Activity::Analytics(const char* suffix) const
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->GoogleAnalytic(gameObject().name() + suffix);
}

void Activity::describe(engine::TypeBuilder<Activity>& type)
{
    // UI is left out because OnEnable overwrites it at each start.
    type.field("PlayerInitPosition", &Activity::PlayerInitPosition)
        .field("Cash", &Activity::Cash)
        .field("OnInitDelayTimer", &Activity::OnInitDelayTimer)
        .field("OnCompleteDelayTimer", &Activity::OnCompleteDelayTimer)
        .field("OnInit", &Activity::OnInit)
        .field("OnComplete", &Activity::OnComplete)
        .field("OnFailed", &Activity::OnFailed);
    // One operation per name in a scene event: the delayed form, whose argument is the delay.
    type.operation("OnActivityInit", &Activity::OnActivityInit)
        .operation("ActivityComplete", static_cast<void (Activity::*)(float)>(&Activity::ActivityComplete))
        .operation("ActivityFailed", &Activity::ActivityFailed)
        .operation("ActivitySkipped", &Activity::ActivitySkipped);
}

}  // namespace Kest
