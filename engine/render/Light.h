#pragma once
// The sun: a directional light shining along its object's forward axis (state only; the window's
// renderer reads the first active one of the loaded scenes).

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Light : public Component {
public:
    Vector3 color{1.0f, 0.96f, 0.88f};  // linear RGB 0..1
    float intensity = 1.0f;             // multiplies the colour
    bool shadows = true;                // casts a shadow map

    Light() { MarkKind(kKindLight); }
    static void describe(TypeBuilder<Light>& type);
};

template <>
struct ComponentKindOf<Light> {
    static constexpr std::uint32_t bit = kKindLight;
};

}  // namespace engine
