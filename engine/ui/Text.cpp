/*
 * Registers the label's text, size and alignment as fields and SetText as a callable operation.
 */
#include "engine/ui/Text.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& type)
{
    type.field("text", &Text::text).field("fontSize", &Text::fontSize).field("alignment", &Text::alignment);
    type.operation("SetText", &Text::SetText);
}

}  // namespace engine
