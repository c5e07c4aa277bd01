#pragma once
// A two-key colour gradient for a line renderer: colour and alpha at the first and at the last
// point. Written in scene files as {"startColor": [r, g, b], "startAlpha": a, "endColor": [r, g, b],
// "endAlpha": a}; keys left out keep white and 1.

#include "engine/math/MathTypes.h"
#include "engine/registry/FieldCodec.h"

namespace engine {
class LineRenderer;
}

struct LineGradient {
    engine::Vector3 startColor{1.0f, 1.0f, 1.0f};
    float startAlpha = 1.0f;
    engine::Vector3 endColor{1.0f, 1.0f, 1.0f};
    float endAlpha = 1.0f;

    void ApplyTo(engine::LineRenderer& line) const;
};

namespace engine {
template <>
struct FieldCodec<LineGradient> {
    static bool Read(const nlohmann::json& value, LineGradient& out, LoadContext& context);
};
}  // namespace engine
