#include "ads/AdsComponents.h"

#include "engine/registry/ComponentRegistry.h"

void AdsComponents::Register(engine::ComponentRegistry& registry)
{
    (void)registry;
}
