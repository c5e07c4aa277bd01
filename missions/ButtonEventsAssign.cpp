/*
 * Lends a button, possibly one shared through the HUD, to this relay for a single press.
 * AssignEvents installs a listener that leads to Events, and Events runs the scene events before
 * giving the button up. Both work on the Button reference, which AssignEvents may fill in itself.
 */
#include "missions/ButtonEventsAssign.h"

#include "core/IMissionScreens.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "missions/ConditionalTriggerEvents.h"

namespace Kest {

void ButtonEventsAssign::AssignEvents()
{
    if (!Button) {
        // The HUD's button is stored in the field, so later arming reuses it without asking the
        // HUD again while the reference holds.
        if (IMissionScreens* hud = IMissionScreens::Instance(engine()))
            Button = hud->GetActionButton();
    }
    engine::Button* button = Button.get();
    if (!button)
        return;
    button->gameObject().SetActive(true);
    // Clearing first keeps repeated arming from stacking listeners: two AssignEvents calls still
    // give one Events per press. It also drops listeners that others added at runtime.
    button->onClick.RemoveAllListeners();
    // The listener outlives this frame, so it holds this relay by Ref and does nothing once it is gone.
    button->onClick.AddListener([self = engine::Ref<ButtonEventsAssign>(this)] {
        if (ButtonEventsAssign* relay = self.get())
            relay->Events();
    });
}

void ButtonEventsAssign::Events()
{
    OnButtonClick.Invoke();
    // The holder is looked up after OnButtonClick has run, so a holder attached or detached by
    // that event already counts for this press.
    if (ConditionalTriggerEvents* holder = ConditionalEvents.get())
        holder->OnTriggerEvent.Invoke();
    if (engine::Button* button = Button.get()) {
        button->onClick.RemoveAllListeners();
        button->gameObject().SetActive(false);
    }
}

void ButtonEventsAssign::AddConditionalEvent(ConditionalTriggerEvents& holder)
{
    ConditionalEvents = &holder;
}

void ButtonEventsAssign::RemoveConditionalEvent()
{
    ConditionalEvents = nullptr;
}

void ButtonEventsAssign::HideButton()
{
    if (engine::Button* button = Button.get())
        button->gameObject().SetActive(false);
}

void ButtonEventsAssign::describe(engine::TypeBuilder<ButtonEventsAssign>& type)
{
    type.field("Button", &ButtonEventsAssign::Button)
        .field("OnButtonClick", &ButtonEventsAssign::OnButtonClick)
        .field("ConditionalEvents", &ButtonEventsAssign::ConditionalEvents);
    type.operation("AssignEvents", &ButtonEventsAssign::AssignEvents)
        .operation("Events", &ButtonEventsAssign::Events)
        .operation("AddConditionalEvent", &ButtonEventsAssign::AddConditionalEvent)
        .operation("RemoveConditionalEvent", &ButtonEventsAssign::RemoveConditionalEvent);
}

}  // namespace Kest
