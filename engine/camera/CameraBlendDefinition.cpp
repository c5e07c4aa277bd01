/*
 * Maps the progress of a blend to a camera weight, and reads the style, duration and curve from
 * JSON. Evaluate clamps the progress, applies the formula of the style and clamps the result. The
 * codec works on a copy that replaces the target only at the end, and its check that key times
 * ascend is what the custom curve lookup relies on.
 */
#include "engine/camera/CameraBlendDefinition.h"

#include <string>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Slow start, linear arrival: f(0) = 0, f(1) = 1, f'(0) = 0, f'(1) = 1.
float EaseInCurve(float t)
{
    return t * t * (2.0f - t);
}

// Keys must be in ascending time order. Outside them the nearest end value holds. With keys [0,
// 0], [0.3, 0.8], [1, 1], t = 0.65 is halfway through the second segment and gives 0.9.
float CustomCurve(const std::vector<CameraBlendKey>& keys, float t)
{
    if (keys.empty())
        return t;
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CameraBlendKey& a = keys[i - 1];
        const CameraBlendKey& b = keys[i];
        // When two keys share a time, the earlier one answers at exactly that time and the later
        // one starts the next segment, which makes a step.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0.0f ? Mathf::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace

float CameraBlendDefinition::Evaluate(float t01) const
{
    const float t = Mathf::Clamp01(t01);
    float weight = t;
    switch (m_Style) {
    case Style::Cut:
        weight = 1.0f;
        break;
    case Style::EaseInOut:
        // Has zero slope at both ends; a quarter of the way in, the weight is only 0.15625.
        weight = t * t * (3.0f - 2.0f * t);
        break;
    case Style::EaseIn:
        weight = EaseInCurve(t);
        break;
    case Style::EaseOut:
        // The ease-in curve turned around: it leaves at slope 1 and arrives at rest. At t = 0.5
        // ease-in gives 0.375 and this gives 0.625.
        weight = 1.0f - EaseInCurve(1.0f - t);
        break;
    case Style::HardIn:
        weight = t * t * t;
        break;
    case Style::HardOut: {
        const float rest = 1.0f - t;
        weight = 1.0f - rest * rest * rest;
        break;
    }
    case Style::Linear:
        break;
    case Style::Custom:
        weight = CustomCurve(m_CustomCurve, t);
        break;
    }
    // The codec limits key times but not key values, so a custom curve can leave 0..1 until it is
    // clamped here.
    return Mathf::Clamp01(weight);
}

bool FieldCodec<CameraBlendDefinition>::Read(const nlohmann::json& value, CameraBlendDefinition& out,
                                             LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("a blend is an object like {\"style\": \"EaseInOut\", \"time\": 2}, got " +
                            std::string(value.type_name()));
    for (const auto& [key, unused] : value.items()) {
        if (key != "style" && key != "time" && key != "curve")
            return context.Fail("blend has unknown key \"" + key + "\"");
    }
    CameraBlendDefinition read = out;
    const std::string outer = context.at.field;  // errors name the key inside the blend
    context.at.field = outer + ".style";
    if (value.contains("style") && !FieldCodec<CameraBlendDefinition::Style>::Read(value["style"], read.m_Style, context))
        return false;
    context.at.field = outer + ".time";
    if (value.contains("time")) {
        if (!FieldCodec<float>::Read(value["time"], read.m_Time, context))
            return false;
        // Zero is accepted and makes the definition a cut.
        if (read.m_Time < 0.0f)
            return context.Fail("blend time is negative");
    }
    context.at.field = outer + ".curve";
    if (value.contains("curve")) {
        const nlohmann::json& curve = value["curve"];
        if (!curve.is_array())
            return context.Fail("blend curve is a list of [time, value] pairs");
        // A given curve replaces the previous keys instead of adding to them; an empty list leaves
        // none, so the custom style becomes linear.
        read.m_CustomCurve.clear();
        for (std::size_t i = 0; i < curve.size(); ++i) {
            Vector2 pair{0.0f};
            if (!FieldCodec<Vector2>::Read(curve[i], pair, context))
                return false;
            if (pair.x < 0.0f || pair.x > 1.0f)
                return context.Fail("blend curve key " + std::to_string(i) + ": time is outside [0, 1]");
            // Equal times pass, which permits steps. back() is valid because each earlier pass
            // pushed a key.
            if (i > 0 && pair.x < read.m_CustomCurve.back().time)
                return context.Fail("blend curve key " + std::to_string(i) + ": times must ascend");
            read.m_CustomCurve.push_back({pair.x, pair.y});
        }
    }
    context.at.field = outer;
    out = std::move(read);
    return true;
}

}  // namespace engine
