/*
 * Freezes sound and game time on enable and undoes both on disable, with currentTimeScale carrying
 * the scale between the two.
 */
#include "ads/PauseOnShow.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void PauseOnShow::PauseApp(bool state)
{
    engine().audio.pause = state;
    if (state) {
        // Must be read before the next line overwrites the scale with 0.
        currentTimeScale = engine().time.timeScale;
        engine().time.timeScale = 0.0f;
    } else {
        engine().time.timeScale = currentTimeScale;
    }
}

void PauseOnShow::OnEnable()
{
    PauseApp(true);
}

void PauseOnShow::OnDisable()
{
    engine().audio.pause = false;
    engine().time.timeScale = currentTimeScale;
}

void PauseOnShow::describe(engine::TypeBuilder<PauseOnShow>& type)
{
    type.operation("PauseApp", &PauseOnShow::PauseApp);
}
