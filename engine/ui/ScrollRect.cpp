/*
 * Registers the item container as the list's one named field.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void ScrollRect::describe(TypeBuilder<ScrollRect>& type)
{
    type.field("content", &ScrollRect::content);
}

}  // namespace engine
