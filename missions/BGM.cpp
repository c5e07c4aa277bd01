/*
 * Marks its object at start to be kept across scene loads.
 */
#include "missions/BGM.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void BGM::Start()
{
    engine().DontDestroyOnLoad(gameObject());
}

void BGM::describe(engine::TypeBuilder<BGM>&) {}
