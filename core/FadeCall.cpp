/*
 * Forwards a scene event to the scene's fader with this component's own settings, so several of
 * these can start different fades on one fader, each replacing the one still running.
 */
#include "core/FadeCall.h"

#include "core/Fading.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

void FadeCall::Fade()
{
    Fading* fader = Fading::Instance(engine());
    if (!fader) {
        engine().debug.LogError("FadeCall on '" + gameObject().name() + "': there is no Fading in the scene");
        return;
    }
    fader->DoFading(Mode, Speed, wait);
}

void FadeCall::describe(engine::TypeBuilder<FadeCall>& type)
{
    type.field("Mode", &FadeCall::Mode).field("Speed", &FadeCall::Speed).field("wait", &FadeCall::wait);
    type.operation("Fade", &FadeCall::Fade);
}

}  // namespace Kest
