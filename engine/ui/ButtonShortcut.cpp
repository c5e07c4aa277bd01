/*
 * Registers the shortcut's one setting with the type builder under its member name.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void ButtonShortcut::describe(TypeBuilder<ButtonShortcut>& type)
{
    type.field("control", &ButtonShortcut::control);
}

}  // namespace engine
