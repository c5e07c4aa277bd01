/*
 * Binds the core component classes to the strings scenes know them by, so a string has to keep
 * matching the scenes even if its class is renamed.
 */
#include "core/CoreComponents.h"

#include "core/Align.h"
#include "core/FadeCall.h"
#include "core/Fading.h"
#include "core/GameManager.h"
#include "core/InstaceManager.h"
#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CoreComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<Align>("Kest::Align");
    registry.Add<FadeCall>("Kest::FadeCall");
    registry.Add<Fading>("Kest::Fading");
    registry.Add<GameManager>("Kest::GameManager");
    registry.Add<InstaceManager>("Kest::InstaceManager");
}

}  // namespace Kest
