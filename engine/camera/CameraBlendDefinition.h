#pragma once
// How the camera brain moves from one virtual camera to the next: a curve style and a duration.
// A plain value: the brain copies the definition when a blend starts, so changing its default
// blend afterwards only affects later switches.
//
// Scene files write it as an object; every key is optional:
//   {"style": "EaseInOut", "time": 2}
//   {"style": "Custom", "time": 1.5, "curve": [[0, 0], [0.3, 0.8], [1, 1]]}
// "curve" keys are [time, value] pairs with time in [0, 1] of the blend, in ascending order.

#include <utility>
#include <vector>

#include "engine/registry/FieldCodec.h"

namespace engine {

// One key of a custom blend curve: at `time` (0..1 of the blend) the weight is `value` (0..1).
struct CameraBlendKey {
    float time = 0.0f;
    float value = 0.0f;
    bool operator==(const CameraBlendKey&) const = default;
};

class CameraBlendDefinition {
public:
    // Cut switches at once. The eased styles start and/or end at zero speed; the hard ones ease
    // more strongly (cubic). "In" is the start of the blend, "Out" its end.
    enum class Style { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear, Custom };

    Style m_Style = Style::EaseInOut;
    float m_Time = 2.0f;                       // seconds of game time
    std::vector<CameraBlendKey> m_CustomCurve;  // used by Style::Custom, evaluated piecewise-linearly

    // Weight of the incoming camera, 0..1, at fraction t01 of the blend (clamped to [0, 1]). Cut is
    // 1 everywhere; a custom style with no keys falls back to linear.
    float Evaluate(float t01) const;
    // True when switching with this definition takes no time (a cut, or a duration of 0 or less).
    bool IsCut() const { return m_Style == Style::Cut || m_Time <= 0.0f; }

    CameraBlendDefinition() = default;
    CameraBlendDefinition(Style style, float seconds) : m_Style(style), m_Time(seconds) {}
    bool operator==(const CameraBlendDefinition&) const = default;
};

template <>
struct EnumNames<CameraBlendDefinition::Style> {
    using S = CameraBlendDefinition::Style;
    static constexpr std::pair<const char*, S> values[] = {
        {"Cut", S::Cut},         {"EaseInOut", S::EaseInOut}, {"EaseIn", S::EaseIn}, {"EaseOut", S::EaseOut},
        {"HardIn", S::HardIn},   {"HardOut", S::HardOut},     {"Linear", S::Linear}, {"Custom", S::Custom},
    };
};

template <>
struct FieldCodec<CameraBlendDefinition> {
    static bool Read(const nlohmann::json& value, CameraBlendDefinition& out, LoadContext& context);
};

}  // namespace engine
