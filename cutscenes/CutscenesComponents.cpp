#include "cutscenes/CutscenesComponents.h"

#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CutscenesComponents::Register(engine::ComponentRegistry& registry)
{
    (void)registry;
}

}  // namespace Kest
