/*
 * Starts a waiting routine on every enabling and fires a scene event at its end.
 */
#include "missions/EventTriggersDelay.h"

#include "engine/registry/TypeBuilder.h"

void EventTriggersDelay::OnEnable()
{
    StartRoutine(FireAfterDelay());
}

engine::Routine EventTriggersDelay::FireAfterDelay()
{
    // Even a delay of 0 goes through this wait, so the event does not fire inside OnEnable.
    co_await engine::WaitForSeconds{EnableDelay};
    OnEnableEvent.Invoke();
}

void EventTriggersDelay::describe(engine::TypeBuilder<EventTriggersDelay>& type)
{
    type.field("EnableDelay", &EventTriggersDelay::EnableDelay).field("OnEnableEvent", &EventTriggersDelay::OnEnableEvent);
}
