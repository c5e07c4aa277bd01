#include "app/GameSetup.h"

#include "core/CoreComponents.h"
#include "engine/core/Engine.h"
#include "engine/registry/EngineComponents.h"

void GameSetup::Prepare(engine::Engine& engine)
{
    engine::EngineComponents::Register(engine.registry);
    Kest::CoreComponents::Register(engine.registry);
}
