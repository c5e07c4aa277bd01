#pragma once
// A ribbon through a list of points (state only; the window's renderer draws it facing the camera).
// Width runs linearly from startWidth at the first point to endWidth at the last; colour and alpha
// run from the start to the end colour the same way. textureMode Stretch maps the texture once along
// the whole line, Tile repeats it every metre. The material's "_Alpha" float multiplies the alpha.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/registry/FieldCodec.h"
#include "engine/render/MaterialFloats.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class LineRenderer : public Component {
public:
    enum class TextureMode { Stretch, Tile };

    std::vector<Vector3> positions;  // metres; world space, or the object's local space
    bool useWorldSpace = true;
    float startWidth = 1.0f;  // metres
    float endWidth = 1.0f;    // metres
    Vector3 startColor{1.0f, 1.0f, 1.0f};
    float startAlpha = 1.0f;
    Vector3 endColor{1.0f, 1.0f, 1.0f};
    float endAlpha = 1.0f;
    TextureMode textureMode = TextureMode::Stretch;
    std::string texture;  // under content/textures; empty: plain colour
    MaterialFloats floats;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Replaces the points; reuses the list's storage when it is large enough.
    void SetPositions(const Vector3* points, int count);
    void SetFloat(const std::string& name, float value) { floats.Set(name, value); }

    LineRenderer() { MarkKind(kKindLineRenderer); }
    static void describe(TypeBuilder<LineRenderer>& type);
};

template <>
struct EnumNames<LineRenderer::TextureMode> {
    static constexpr std::pair<const char*, LineRenderer::TextureMode> values[] = {
        {"Stretch", LineRenderer::TextureMode::Stretch},
        {"Tile", LineRenderer::TextureMode::Tile},
    };
};

template <>
struct ComponentKindOf<LineRenderer> {
    static constexpr std::uint32_t bit = kKindLineRenderer;
};

}  // namespace engine
