#pragma once
// What the renderer draws for an object (state only; the window's renderer reads it, game code
// never draws). `mesh` names a built-in primitive ("box", "sphere", "capsule", "cylinder", "cone",
// "plane": unit size, centred on the object, the plane 10 x 10 m facing up) or a model file under
// content/models: "Rock.gltf" draws every mesh of the file, "Bird.gltf#WingL" the mesh of that name.
// The object's world matrix places it. Material: a colour with alpha, an optional texture under
// content/textures, and named float properties that code may set (e.g. "_Alpha").

#include <cstdint>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/MaterialFloats.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Vector3 color{1.0f, 1.0f, 1.0f};  // linear RGB 0..1, multiplies the texture
    float colorAlpha = 1.0f;          // 0 transparent .. 1 opaque
    std::string texture;              // empty: none
    bool castShadows = true;
    bool receiveShadows = true;
    MaterialFloats floats;

    void SetFloat(const std::string& name, float value) { floats.Set(name, value); }
    float GetFloat(const std::string& name) const { return floats.Get(name, 0.0f); }
    void SetColorAlpha(float alpha) { colorAlpha = alpha; }

    // The renderer's own note between drawn frames, not scene data: where it last placed the mesh
    // (SunShadows::PlacementHash) and for how many drawn frames it stayed there, so that the sun's
    // still shadow map takes a mesh once it has settled.
    struct DrawNote {
        std::uint64_t placement = 0;
        int stillFrames = 0;
    };
    mutable DrawNote drawNote;

    MeshRenderer() { MarkKind(kKindMeshRenderer); }
    static void describe(TypeBuilder<MeshRenderer>& type);
};

template <>
struct ComponentKindOf<MeshRenderer> {
    static constexpr std::uint32_t bit = kKindMeshRenderer;
};

}  // namespace engine
