#include "core/CoreComponents.h"

#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CoreComponents::Register(engine::ComponentRegistry& registry)
{
    (void)registry;
}

}  // namespace Kest
