/*
 * Ties each creature class to the string that scenes use for it.
 */
#include "creatures/CreaturesComponents.h"

#include "creatures/AiController.h"
#include "creatures/CrowFlight.h"
#include "creatures/FoxAi.h"
#include "creatures/aiMovement.h"
#include "creatures/chaser/AIController.h"
#include "engine/registry/ComponentRegistry.h"

void CreaturesComponents::Register(engine::ComponentRegistry& registry)
{
    // The chaser.
    registry.Add<Kest::AIController>("Kest::AIController");
    // Prey animals.
    registry.Add<aiMovement>("aiMovement");
    registry.Add<FoxAi>("FoxAi");
    // A different class from Kest::AIController above; the names differ only in namespace and
    // letter case, so spelling matters.
    registry.Add<AiController>("AiController");
    // Crows.
    registry.Add<CrowFlight>("CrowFlight");
    (void)registry;
}
