#include "creatures/CreaturesComponents.h"

#include "engine/registry/ComponentRegistry.h"

void CreaturesComponents::Register(engine::ComponentRegistry& registry)
{
    // The chaser.
    // Prey animals.
    // Crows.
    (void)registry;
}
