#pragma once
// A flat water surface (state only; the window's renderer draws it). Centred on its object; the
// surface lies at the object's world height.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Water : public Component {
public:
    float sizeX = 100.0f;  // metres
    float sizeZ = 100.0f;  // metres
    Vector3 color{0.12f, 0.32f, 0.42f};  // linear RGB 0..1
    float alpha = 0.75f;                 // 0 clear .. 1 opaque

    Water() { MarkKind(kKindWater); }
    static void describe(TypeBuilder<Water>& type);
};

template <>
struct ComponentKindOf<Water> {
    static constexpr std::uint32_t bit = kKindWater;
};

}  // namespace engine
