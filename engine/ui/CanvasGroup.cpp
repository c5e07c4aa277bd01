/*
 * Registers the group's opacity and its two input switches as named fields; there is no other
 * logic.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& type)
{
    type.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
