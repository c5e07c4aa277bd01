/*
 * Filters trigger crossings by tag and passes each match on in a fixed order: the scene event,
 * then the attached conditional holder and, on leaving, the button. The enter and exit slots are
 * independent, and either can be swapped or emptied through the registered operations.
 */
#include "missions/TriggerEvents.h"

#include "engine/physics/Collider.h"
#include "engine/registry/TypeBuilder.h"
#include "missions/ButtonEventsAssign.h"
#include "missions/ConditionalTriggerEvents.h"

namespace Kest {

void TriggerEvents::AddOnEnterConditionalEvent(ConditionalTriggerEvents& holder)
{
    // The slot keeps one holder, and a null slot means none, which Entered checks for.
    OnEnterConditionalEvents = &holder;
}

void TriggerEvents::AddOnExitConditionalEvent(ConditionalTriggerEvents& holder)
{
    OnExitConditionalEvents = &holder;
}

void TriggerEvents::RemoveOnEnterConditionalEvent()
{
    OnEnterConditionalEvents = nullptr;
}

void TriggerEvents::RemoveOnExitConditionalEvent()
{
    OnExitConditionalEvents = nullptr;
}

bool TriggerEvents::CheckTags(const engine::Collider& other, const std::string& tag)
{
    return other.gameObject().CompareTag(tag);
}

void TriggerEvents::OnTriggerEnter(engine::Collider& other)
{
    // An empty list lets nothing through, whatever crosses the volume.
    for (const std::string& tag : TriggerTags) {
        if (CheckTags(other, tag))
            Entered();
    }
}

void TriggerEvents::OnTriggerExit(engine::Collider& other)
{
    for (const std::string& tag : TriggerTags) {
        if (CheckTags(other, tag))
            Left();
    }
}

void TriggerEvents::Entered()
{
    // The holder is read after the event, so a handler that attaches or removes one already
    // affects this crossing.
    OnTriggerEnterEvent.Invoke();
    if (ConditionalTriggerEvents* holder = OnEnterConditionalEvents.get())
        holder->OnEvent();
}

void TriggerEvents::Left()
{
    OnTriggerExitEvent.Invoke();
    if (ConditionalTriggerEvents* holder = OnExitConditionalEvents.get())
        holder->OnEvent();
    // Looked up on each matching exit, and a missing component is skipped. An object without a
    // listed tag does not get here, so it leaves the button as it is.
    if (ButtonEventsAssign* button = GetComponent<ButtonEventsAssign>())
        button->HideButton();
}

void TriggerEvents::describe(engine::TypeBuilder<TriggerEvents>& type)
{
    type.field("TriggerTags", &TriggerEvents::TriggerTags)
        .field("OnTriggerEnterEvent", &TriggerEvents::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &TriggerEvents::OnTriggerExitEvent)
        .field("OnEnterConditionalEvents", &TriggerEvents::OnEnterConditionalEvents)
        .field("OnExitConditionalEvents", &TriggerEvents::OnExitConditionalEvents);
    type.operation("AddOnEnterConditionalEvent", &TriggerEvents::AddOnEnterConditionalEvent)
        .operation("AddOnExitConditionalEvent", &TriggerEvents::AddOnExitConditionalEvent)
        .operation("RemoveOnEnterConditionalEvent", &TriggerEvents::RemoveOnEnterConditionalEvent)
        .operation("RemoveOnExitConditionalEvent", &TriggerEvents::RemoveOnExitConditionalEvent);
}

}  // namespace Kest
