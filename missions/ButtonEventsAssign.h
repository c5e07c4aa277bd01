#pragma once
// Arms a button for one press: AssignEvents shows the button and makes Events its only runtime click
// listener; the press fires OnButtonClick (then the attached holder's event), clears the button's
// listeners and hides it again. With no Button configured, the HUD's action button is taken.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

class ConditionalTriggerEvents;

namespace engine {
class Button;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class ButtonEventsAssign : public engine::Component {
public:
    engine::Ref<engine::Button> Button;  // the button to arm; empty: the HUD action button, taken when armed
    engine::SceneEvent OnButtonClick;
    engine::Ref<ConditionalTriggerEvents> ConditionalEvents;  // attached holder; may be empty

    // Shows the button and makes Events its only click listener. Nothing happens when there is no
    // button to arm (none configured and no HUD action button).
    void AssignEvents();
    // The press: OnButtonClick, the holder's event, then the button is cleared and hidden.
    void Events();
    // Attaching replaces the holder; a scene call whose argument is not a holder is skipped.
    void AddConditionalEvent(ConditionalTriggerEvents& holder);
    void RemoveConditionalEvent();
    // Hides the button, if there is one, and leaves its listeners as they are.
    void HideButton();

    static void describe(engine::TypeBuilder<ButtonEventsAssign>& type);
};

}  // namespace Kest
