/*
 * Registers the hint's settings with the type builder, each under its own member name.
 */
#include "engine/ui/KeyHint.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void KeyHint::describe(TypeBuilder<KeyHint>& type)
{
    type.field("control", &KeyHint::control).field("device", &KeyHint::device).field("format", &KeyHint::format);
}

}  // namespace engine
