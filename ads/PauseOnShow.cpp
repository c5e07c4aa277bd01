/*
 * Ties a pause of sound and time to the component being enabled, passing the component itself to
 * both Pause and Release.
 */
#include "ads/PauseOnShow.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void PauseOnShow::PauseApp(bool state)
{
    engine().audio.pause = state;
    if (state) {
        // Read before Pause, because afterwards the scale would be the held 0.
        currentTimeScale = engine().time.timeScale;
        engine().timeControl.Pause(*this);
    } else {
        engine().timeControl.Release(*this);
    }
}

void PauseOnShow::OnEnable()
{
    PauseApp(true);
}

void PauseOnShow::OnDisable()
{
    engine().audio.pause = false;
    engine().timeControl.Release(*this);
}

void PauseOnShow::describe(engine::TypeBuilder<PauseOnShow>& type)
{
    type.operation("PauseApp", &PauseOnShow::PauseApp);
}
