#include "engine/ui/Button.h"

#include "engine/registry/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::Press()
{
    if (!interactable || !isActiveAndEnabled())
        return false;
    // A group above that takes no input, or lets touches through, shields the button.
    for (GameObject* at = &gameObject(); at; at = at->parent()) {
        const CanvasGroup* group = at->GetComponent<CanvasGroup>();
        if (group && (!group->interactable || !group->blocksRaycasts))
            return false;
    }
    onClick.Invoke(*this);
    return true;
}

void Button::describe(TypeBuilder<Button>& type)
{
    type.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
    type.operation("Press", &Button::Press);
}

}  // namespace engine
