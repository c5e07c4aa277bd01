/*
 * Turns an input reading into a bounded value. Update fetches the input, ramps a signed speed
 * toward the wanted one, advances the value by it, then wraps or clamps. The speed carries over
 * between updates, which lets a ramp span several frames. The codec reads the public settings into
 * a copy and replaces the target only when every key is accepted.
 */
#include "engine/camera/AxisState.h"

#include <cmath>

#include "engine/input/TouchControls.h"
#include "engine/math/Mathf.h"

namespace engine {

AxisState AxisState::Heading()
{
    AxisState axis;
    axis.m_InputAxisName = "Mouse X";
    return axis;
}

AxisState AxisState::Range01()
{
    AxisState axis;
    axis.Value = 0.5f;
    // At full input the whole range is crossed in half a second.
    axis.m_MaxSpeed = 2.0f;
    axis.m_InputAxisName = "Mouse Y";
    axis.m_MinValue = 0.0f;
    axis.m_MaxValue = 1.0f;
    axis.m_Wrap = false;
    return axis;
}

void AxisState::Update(float dt, const TouchControls& input)
{
    if (!m_InputAxisName.empty())
        m_InputAxisValue = input.GetAxis(m_InputAxisName);
    const float wanted = (m_InvertInput ? -m_InputAxisValue : m_InputAxisValue) * m_MaxSpeed;
    // Speeding up (same direction, faster) uses the acceleration time, everything else the deceleration.
    const bool speedingUp = std::fabs(wanted) > std::fabs(speed_) && wanted * speed_ >= 0.0f;
    // Reversing from 300 to -300 first brakes with the deceleration time; once the speed reaches 0
    // the product is 0 and the acceleration time takes over.
    const float rampTime = speedingUp ? m_AccelTime : m_DecelTime;
    // With a maximum of 300, a ramp of 0.1 s and dt 0.02, the speed changes by at most 60 per
    // update, so full speed takes five. A zero ramp time would divide by zero, so it jumps
    // straight to the wanted speed.
    if (rampTime > 0.0f && dt > 0.0f)
        speed_ = Mathf::MoveTowards(speed_, wanted, std::fabs(m_MaxSpeed) * dt / rampTime);
    else
        speed_ = wanted;

    // For -180 to 180, a value of 190 is 370 above the minimum, which repeats to 10 and gives
    // -170. An empty span cannot repeat and is clamped instead.
    const float span = m_MaxValue - m_MinValue;
    Value += speed_ * dt;
    if (m_Wrap && span > 0.0f)
        Value = m_MinValue + Mathf::Repeat(Value - m_MinValue, span);
    else
        Value = Mathf::Clamp(Value, m_MinValue, m_MaxValue);
}

bool FieldCodec<AxisState>::Read(const nlohmann::json& value, AxisState& out, LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an axis is an object like {\"m_MaxSpeed\": 300}, got " + std::string(value.type_name()));
    // Starting from the current value lets absent keys keep their settings.
    AxisState read = out;
    const std::string outer = context.at.field;
    for (const auto& [key, item] : value.items()) {
        context.at.field = outer + "." + key;  // errors name the key inside the axis
        bool ok = true;
        if (key == "Value")
            ok = FieldCodec<float>::Read(item, read.Value, context);
        else if (key == "m_MaxSpeed")
            ok = FieldCodec<float>::Read(item, read.m_MaxSpeed, context);
        else if (key == "m_AccelTime")
            ok = FieldCodec<float>::Read(item, read.m_AccelTime, context);
        else if (key == "m_DecelTime")
            ok = FieldCodec<float>::Read(item, read.m_DecelTime, context);
        else if (key == "m_InputAxisName")
            ok = FieldCodec<std::string>::Read(item, read.m_InputAxisName, context);
        else if (key == "m_InputAxisValue")
            ok = FieldCodec<float>::Read(item, read.m_InputAxisValue, context);
        else if (key == "m_InvertInput")
            ok = FieldCodec<bool>::Read(item, read.m_InvertInput, context);
        else if (key == "m_MinValue")
            ok = FieldCodec<float>::Read(item, read.m_MinValue, context);
        else if (key == "m_MaxValue")
            ok = FieldCodec<float>::Read(item, read.m_MaxValue, context);
        else if (key == "m_Wrap")
            ok = FieldCodec<bool>::Read(item, read.m_Wrap, context);
        else
            return context.Fail("axis has unknown key \"" + key + "\"");
        if (!ok)
            return false;
    }
    context.at.field = outer;
    // Checked after the loop because keys come in any order and one bound may be given alone.
    // Equal bounds are accepted.
    if (read.m_MaxValue < read.m_MinValue)
        return context.Fail("axis m_MaxValue is below m_MinValue");
    out = std::move(read);
    return true;
}

}  // namespace engine
