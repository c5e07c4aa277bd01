#pragma once
// Colour grading through a look-up table. With `URP` set it writes its table and contribution into
// its material every frame and the renderer's pipeline pass draws the material (the material's
// `pipelinePass`); otherwise it copies each finished camera image through the material itself.
// Without a material it copies nothing, so the picture shows ungraded.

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

class ColorGrading : public engine::Component, public engine::ImageEffect {
public:
    bool URP = false;
    std::string LUT;           // picture under content/textures: a strip of N tiles of N x N
    float Contribution = 1.0f; // 0 ungraded .. 1 fully graded
    engine::Ref<engine::ScreenMaterial> LutMaterial;

    // The stored one, or (none stored, or destroyed) the first one in the loaded scenes.
    static ColorGrading* Instance(engine::Engine& engine);

    // Writes LUT to "_LUT" and Contribution to "_Contribution" of LutMaterial, when there is one.
    void SetValuies();

    void Awake() override;
    void Update() override;
    void OnRenderImage(engine::ImageCopies& copies) override;

    ColorGrading() { MarkKind(engine::kKindImageEffect); }
    static void describe(engine::TypeBuilder<ColorGrading>& type);

private:
    static engine::Ref<ColorGrading> s_Instance;
};
