#pragma once
// How a scene's air looks (state only; one per scene, the renderer uses the first it finds, else
// these defaults): the sky gradient from the horizon up, its clouds, distance fog, and the ambient light.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class RenderSettings : public Component {
public:
    Vector3 skyTopColor{0.28f, 0.50f, 0.82f};      // linear RGB 0..1, straight up
    Vector3 skyHorizonColor{0.72f, 0.82f, 0.90f};  // linear RGB 0..1, at the horizon
    Vector3 fogColor{0.70f, 0.78f, 0.86f};
    float fogStart = 60.0f;  // metres from the camera: no fog nearer
    float fogEnd = 400.0f;   // metres from the camera: fully fogged
    Vector3 ambientColor{0.32f, 0.34f, 0.40f};
    float cloudCover = 0.45f;  // share of the sky the drifting clouds cover, 0 (clear) .. 1

    RenderSettings() { MarkKind(kKindRenderSettings); }
    static void describe(TypeBuilder<RenderSettings>& type);
};

template <>
struct ComponentKindOf<RenderSettings> {
    static constexpr std::uint32_t bit = kKindRenderSettings;
};

}  // namespace engine
