/*
 * Registers the scope's two button references with the type builder under their member names.
 */
#include "engine/ui/FocusScope.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void FocusScope::describe(TypeBuilder<FocusScope>& type)
{
    type.field("firstSelected", &FocusScope::firstSelected).field("backButton", &FocusScope::backButton);
}

}  // namespace engine
