#pragma once
// A radial blur that fades out after each burst: Blur sets the amount to 0.5 and every frame (or,
// without `URP`, before each copy of the camera image) it moves toward 0 by 2 per second of game
// time, so a burst lasts 0.25 s. The amount and sample count go to the material's properties named
// by amountString and samplesString. `sustain` is a lasting amount that a speed cue holds while the
// bird is fast: the material gets the larger of the two, and the burst fades as before. `vignette`
// (0..1, written to vignetteString) darkens the picture's edges in the same pass; the strike's look
// sets it while the game runs slowed.

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

class RadialBlur : public engine::Component, public engine::ImageEffect {
public:
    static constexpr float kBurstAmount = 0.5f;
    static constexpr float kFadePerSecond = 2.0f;

    bool URP = false;
    float blurAMount = 0.1f;
    float samples = 6.0f;
    engine::Ref<engine::ScreenMaterial> blurMaterial;
    std::string amountString = "_EffectAmount";
    std::string samplesString = "_Samples";
    float sustain = 0.0f;  // the least amount written, whatever the burst does; 0: bursts only
    float vignette = 0.0f;  // 0 none .. 1 black corners
    std::string vignetteString = "_Vignette";

    // The stored one, or (none stored, or destroyed) the first one in the loaded scenes.
    static RadialBlur* Instance(engine::Engine& engine);

    void Blur();
    // Fades the amount by this frame's game time and writes amount and samples to the material.
    void BlurHandler();

    void Awake() override;
    void Update() override;
    void OnRenderImage(engine::ImageCopies& copies) override;

    RadialBlur() { MarkKind(engine::kKindImageEffect); }
    static void describe(engine::TypeBuilder<RadialBlur>& type);

private:
    static engine::Ref<RadialBlur> s_Instance;
};
