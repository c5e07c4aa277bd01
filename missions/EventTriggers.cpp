/*
 * Maps four lifecycle callbacks of a component one to one onto scene events, so scenes can react
 * to them without code. It keeps no state, and an event that runs on enabling runs again each
 * time.
 */
#include "missions/EventTriggers.h"

#include "engine/registry/TypeBuilder.h"

void EventTriggers::Awake()
{
    OnAwakeEvent.Invoke();
}

void EventTriggers::OnEnable()
{
    OnEnableEvent.Invoke();
}

void EventTriggers::Start()
{
    OnStartEvent.Invoke();
}

void EventTriggers::OnDisable()
{
    OnDisableEvents.Invoke();
}

void EventTriggers::describe(engine::TypeBuilder<EventTriggers>& type)
{
    type.field("OnAwakeEvent", &EventTriggers::OnAwakeEvent)
        .field("OnEnableEvent", &EventTriggers::OnEnableEvent)
        .field("OnStartEvent", &EventTriggers::OnStartEvent)
        .field("OnDisableEvents", &EventTriggers::OnDisableEvents);
}
