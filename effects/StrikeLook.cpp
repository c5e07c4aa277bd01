/*
 * Maps the slow-motion scale to a target weight, eases it with a spring and writes the result to
 * the grading material and the blur's vignette. The previous frame's target is kept so that the
 * start of a slowdown can be told from its continuation.
 */
#include "effects/StrikeLook.h"

#include <algorithm>

#include "effects/RadialBlur.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/ScreenMaterial.h"

float StrikeLook::TargetOf(float scale) const
{
    if (!(scale < 1.0f))
        return 0.0f;
    const float span = 1.0f - FullAtScale;
    if (!(span > 0.0f))
        return 1.0f;
    // With FullAtScale 0.3, a scale of 0.65 gives 0.35 / 0.7 = 0.5.
    return std::clamp((1.0f - scale) / span, 0.0f, 1.0f);
}

void StrikeLook::LateUpdate()
{
    const float wanted = TargetOf(engine().timeControl.slowMotionScale());
    // target still holds last frame's value here, so this must come before the assignment below.
    // strikes counts up even when Audio is empty.
    if (wanted > 0.0f && target <= 0.0f) {
        ++strikes;
        if (engine::AudioSource* audio = Audio.get())
            audio->PlayOneShot(StrikeClip);
    }
    target = wanted;
    weight = std::clamp(spring_.Step(target, Smoothing, engine().time.unscaledDeltaTime), 0.0f, 1.0f);
    if (engine::ScreenMaterial* grading = Grading.get()) {
        grading->SetTexture("_LUT", LUT);
        grading->floats.Set("_Contribution", Desaturation * weight);
    }
    if (RadialBlur* blur = Blur.get())
        blur->vignette = Vignette * weight;
}

void StrikeLook::describe(engine::TypeBuilder<StrikeLook>& type)
{
    type.field("Grading", &StrikeLook::Grading)
        .field("LUT", &StrikeLook::LUT)
        .field("Blur", &StrikeLook::Blur)
        .field("Audio", &StrikeLook::Audio)
        .field("StrikeClip", &StrikeLook::StrikeClip)
        .field("FullAtScale", &StrikeLook::FullAtScale, {0.0f, 1.0f})
        .field("Desaturation", &StrikeLook::Desaturation, {0.0f, 1.0f})
        .field("Vignette", &StrikeLook::Vignette, {0.0f, 1.0f})
        .field("Smoothing", &StrikeLook::Smoothing, {0.0f, 5.0f})
        .field("weight", &StrikeLook::weight, {0.0f, 1.0f});
}
