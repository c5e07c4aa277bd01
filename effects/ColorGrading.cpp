/*
 * Hands a look-up table and its strength to a screen material, from Update or from OnRenderImage
 * depending on URP. Both routes go through SetValuies, so fields changed at run time reach the
 * material at the next frame or copy.
 */
#include "effects/ColorGrading.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/ImageCopies.h"

engine::Ref<ColorGrading> ColorGrading::s_Instance;

ColorGrading* ColorGrading::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

void ColorGrading::SetValuies()
{
    engine::ScreenMaterial* material = LutMaterial.get();
    if (!material)
        return;
    material->SetTexture("_LUT", LUT);
    material->floats.Set("_Contribution", Contribution);
}

void ColorGrading::Awake()
{
    // The first instance to wake keeps the slot; later ones still run but are not stored.
    if (!s_Instance)
        s_Instance = this;
}

void ColorGrading::Update()
{
    if (URP)
        SetValuies();
}

void ColorGrading::OnRenderImage(engine::ImageCopies& copies)
{
    if (URP || !LutMaterial)
        return;
    SetValuies();
    copies.Copy(*LutMaterial);
}

void ColorGrading::describe(engine::TypeBuilder<ColorGrading>& type)
{
    type.field("URP", &ColorGrading::URP)
        .field("LUT", &ColorGrading::LUT)
        .field("Contribution", &ColorGrading::Contribution)
        .field("LutMaterial", &ColorGrading::LutMaterial);
    type.operation("SetValuies", &ColorGrading::SetValuies);
}
