/*
 * Sets time scale and physics step together, since 0.02 s * 0.3 = 0.006 s keeps the real-time step
 * rate.
 */
#include "creatures/SlowMotion.h"

#include "engine/core/Engine.h"

void SlowMotion::Enter(engine::Engine& engine)
{
    engine.time.timeScale = kTimeScale;
    engine.time.fixedDeltaTime = kNormalFixedStep * kTimeScale;
}

void SlowMotion::Leave(engine::Engine& engine)
{
    engine.time.timeScale = 1.0f;
    engine.time.fixedDeltaTime = kNormalFixedStep;
}
