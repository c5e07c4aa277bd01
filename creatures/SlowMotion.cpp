/*
 * Passes a holder's claim on the slowed time scale, and its release, to engine.timeControl.
 */
#include "creatures/SlowMotion.h"

#include "engine/core/Engine.h"

void SlowMotion::Enter(engine::Engine& engine, engine::Object& holder)
{
    engine.timeControl.SlowDown(holder, kTimeScale);
}

void SlowMotion::Leave(engine::Engine& engine, engine::Object& holder)
{
    engine.timeControl.Release(holder);
}
