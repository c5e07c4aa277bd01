/*
 * Keeps a burst amount that Blur raises and BlurHandler lowers, then passes it to a screen
 * material with the sample count and vignette. URP picks which callback drives BlurHandler, Update
 * or OnRenderImage, so the two do not both fade the same burst. Other components steer the effect
 * through sustain and vignette, which are read again at each write.
 */
#include "effects/RadialBlur.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/ImageCopies.h"

engine::Ref<RadialBlur> RadialBlur::s_Instance;

RadialBlur* RadialBlur::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void RadialBlur::Blur()
{
    blurAMount = kBurstAmount;
}

void RadialBlur::BlurHandler()
{
    // The burst fades even without a material. With a deltaTime of 0.016 it goes 0.5, 0.468,
    // 0.436, and MoveTowards stops at 0.
    if (blurAMount > 0.0f)
        blurAMount = engine::Mathf::MoveTowards(blurAMount, 0.0f, kFadePerSecond * engine().time.deltaTime);
    engine::ScreenMaterial* material = blurMaterial.get();
    if (!material)
        return;
    material->floats.Set(amountString, blurAMount > sustain ? blurAMount : sustain);
    material->floats.Set(samplesString, samples);
    material->floats.Set(vignetteString, vignette);
}

void RadialBlur::Awake()
{
    // The first to wake keeps the slot.
    if (!s_Instance)
        s_Instance = this;
}

void RadialBlur::Update()
{
    if (URP)
        BlurHandler();
}

void RadialBlur::OnRenderImage(engine::ImageCopies& copies)
{
    if (URP)
        return;
    BlurHandler();
    if (blurMaterial)
        copies.Copy(*blurMaterial);
}

void RadialBlur::describe(engine::TypeBuilder<RadialBlur>& type)
{
    type.field("URP", &RadialBlur::URP)
        .field("blurAMount", &RadialBlur::blurAMount)
        .field("samples", &RadialBlur::samples)
        .field("blurMaterial", &RadialBlur::blurMaterial)
        .field("amountString", &RadialBlur::amountString)
        .field("samplesString", &RadialBlur::samplesString)
        .field("sustain", &RadialBlur::sustain, {0.0f, 1.0f})
        .field("vignette", &RadialBlur::vignette, {0.0f, 1.0f})
        .field("vignetteString", &RadialBlur::vignetteString);
    type.operation("Blur", &RadialBlur::Blur).operation("BlurHandler", &RadialBlur::BlurHandler);
}
