#pragma once
// One input axis of a free-look camera: the input of this frame drives a value that wraps (a
// heading in degrees) or clamps (a position along a range). The axis reads the named touch-controls
// axis itself when m_InputAxisName is not empty; otherwise whoever owns the camera pushes
// m_InputAxisValue, which then holds until it is pushed again.
//
// Scene files write it as an object; every key is optional:
//   {"Value": 0, "m_MaxSpeed": 300, "m_AccelTime": 0.1, "m_DecelTime": 0.1, "m_InputAxisName": "Mouse X",
//    "m_InvertInput": false, "m_MinValue": -180, "m_MaxValue": 180, "m_Wrap": true}

#include <string>

#include "engine/registry/FieldCodec.h"
#include "engine/registry/FieldText.h"

namespace engine {

class TouchControls;

class AxisState {
public:
    float Value = 0.0f;             // current value, in [m_MinValue, m_MaxValue]
    float m_MaxSpeed = 300.0f;      // value units per second at full input
    // Seconds to reach full speed from rest, and to stop from full speed; 0: at once.
    float m_AccelTime = 0.0f;
    float m_DecelTime = 0.0f;
    std::string m_InputAxisName;    // touch-controls axis read each update; empty: input is pushed
    float m_InputAxisValue = 0.0f;  // input of the current update, usually -1..1
    bool m_InvertInput = false;
    float m_MinValue = -180.0f;
    float m_MaxValue = 180.0f;
    bool m_Wrap = true;             // leaving one end enters at the other; otherwise clamped

    // A heading: degrees in [-180, 180), wrapping, read from "Mouse X".
    static AxisState Heading();
    // A position along a range: 0..1, clamped, read from "Mouse Y", starting in the middle.
    static AxisState Range01();

    // Reads the named axis (when there is one) into m_InputAxisValue, then moves Value by
    // input * m_MaxSpeed * dt (with the acceleration limits) and wraps or clamps it.
    void Update(float dt, const TouchControls& input);

    AxisState() = default;

private:
    float speed_ = 0.0f;  // value units per second after the acceleration limits
};

template <>
struct FieldCodec<AxisState> {
    static bool Read(const nlohmann::json& value, AxisState& out, LoadContext& context);
};

// Shown by the inspector and --watch as its value: "12.5".
template <>
struct FieldText<AxisState> {
    static void Append(const AxisState& axis, std::string& out) { FieldText<float>::Append(axis.Value, out); }
};

}  // namespace engine
