/*
 * Ties the scene names PathManager and PathTarget to their component classes in the given
 * registry.
 */
#include "guidance/GuidanceComponents.h"

#include "engine/registry/ComponentRegistry.h"
#include "guidance/PathManager.h"
#include "guidance/PathTarget.h"

void GuidanceComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<PathManager>("PathManager");
    registry.Add<PathTarget>("PathTarget");
}
