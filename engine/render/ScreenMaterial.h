#pragma once
// A material for a full-screen pass over the finished camera image (state only): which of the
// renderer's screen programs it uses, named float properties ("_Contribution", "_EffectAmount",
// "_Samples") and named texture properties ("_LUT", a picture under content/textures).
//
// With `pipelinePass` set the renderer draws it after the world every frame, as a pass of the
// render pipeline; otherwise it is drawn only in a frame where an ImageEffect copies the image
// through it. Programs: "ColorGrading" (a look-up-table strip blended by "_Contribution") and
// "RadialBlur" (smeared toward the centre by "_EffectAmount" over "_Samples" taps).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/MaterialFloats.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ScreenMaterial : public Component {
public:
    std::string shader = "ColorGrading";
    bool pipelinePass = false;
    MaterialFloats floats;

    void SetFloat(const std::string& name, float value) { floats.Set(name, value); }
    float GetFloat(const std::string& name) const { return floats.Get(name, 0.0f); }
    // Setting a name to the picture it already holds allocates nothing.
    void SetTexture(std::string_view name, std::string_view texture);
    // The picture set under `name`, else the empty name.
    const std::string& GetTexture(std::string_view name) const;

    ScreenMaterial() { MarkKind(kKindScreenMaterial); }
    static void describe(TypeBuilder<ScreenMaterial>& type);

private:
    std::vector<std::pair<std::string, std::string>> textures_;
};

template <>
struct ComponentKindOf<ScreenMaterial> {
    static constexpr std::uint32_t bit = kKindScreenMaterial;
};

}  // namespace engine
