#pragma once
// A configurable float range; written in scene files as [min, max].

#include "engine/registry/FieldCodec.h"

namespace engine {
class Random;
}

class MinMax {
public:
    float min = 0.0f;
    float max = 0.0f;

    float Min() const { return min; }
    void setMin(float value) { min = value; }
    float Max() const { return max; }
    void setMax(float value) { max = value; }
    // A uniformly random float in [min, max].
    float RandomValue(engine::Random& random) const;
    float Clamp(float value) const;

    MinMax() = default;
    MinMax(float minimum, float maximum) : min(minimum), max(maximum) {}
};

namespace engine {
template <>
struct FieldCodec<MinMax> {
    static bool Read(const nlohmann::json& value, MinMax& out, LoadContext& context);
};
}  // namespace engine
