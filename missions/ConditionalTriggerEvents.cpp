/*
 * Holds a scene event that can be fired through OnEvent or invoked directly by a relay holding
 * this component.
 */
#include "missions/ConditionalTriggerEvents.h"

#include "engine/registry/TypeBuilder.h"

void ConditionalTriggerEvents::OnEvent()
{
    OnTriggerEvent.Invoke();
}

void ConditionalTriggerEvents::describe(engine::TypeBuilder<ConditionalTriggerEvents>& type)
{
    type.field("OnTriggerEvent", &ConditionalTriggerEvents::OnTriggerEvent);
    type.operation("OnEvent", &ConditionalTriggerEvents::OnEvent);
}
