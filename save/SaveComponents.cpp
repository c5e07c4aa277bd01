/*
 * Binds each save component type to a name string in the caller's registry, so scenes can refer to
 * it by that name.
 */
#include "save/SaveComponents.h"

#include "engine/registry/ComponentRegistry.h"
#include "save/DataManager.h"
#include "save/SaveManager.h"

void SaveComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<DataManager>("DataManager");
    registry.Add<SaveManager>("SaveManager");
}
