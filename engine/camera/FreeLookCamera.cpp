/*
 * Places a camera on a ring around its follow target. The axes advance from the touch input, the
 * vertical one picks a height and radius through OrbitAt, and the horizontal one turns that offset
 * around world up. The aim is taken from the resulting position, so the position has to be set
 * first. The codecs read the orbits from scene JSON and fail the load on a wrong shape or an
 * unknown key.
 */
#include "engine/camera/FreeLookCamera.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Compared with a squared length, so the limit is a distance of 0.0001.
constexpr float kMinAimDistanceSq = 1e-8f;  // closer than this the aim keeps the last rotation
}

FreeLookOrbit FreeLookCamera::OrbitAt(float y01) const
{
    const float y = Mathf::Clamp01(y01);
    const FreeLookOrbit& low = y < 0.5f ? m_Orbits[kBottomRig] : m_Orbits[kMiddleRig];
    const FreeLookOrbit& high = y < 0.5f ? m_Orbits[kMiddleRig] : m_Orbits[kTopRig];
    // Stretches each half of the axis to 0..1. With the default orbits, 0.75 gives t = 0.5 between
    // middle and top: height 3.5, radius 2.375.
    const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
    return {Mathf::Lerp(low.m_Height, high.m_Height, t), Mathf::Lerp(low.m_Radius, high.m_Radius, t)};
}

void FreeLookCamera::ComputeState(float dt, bool /*snap*/, CameraState& state)
{
    const TouchControls& input = engine().input;
    m_XAxis.Update(dt, input);
    m_YAxis.Update(dt, input);

    Transform* follow = m_Follow.get();
    if (follow) {
        const FreeLookOrbit orbit = OrbitAt(m_YAxis.Value);
        // Only the target's position enters the result, so a target that turns does not swing the
        // camera around.
        const Vector3 offset = Quat::AngleAxis(m_XAxis.Value, Vec3::up) * Vector3(0.0f, orbit.m_Height, -orbit.m_Radius);
        state.position = follow->position() + offset;
    }
    Transform* aim = m_LookAt ? m_LookAt.get() : follow;
    if (aim) {
        const Vector3 toTarget = aim->position() - state.position;
        if (Vec3::SqrMagnitude(toTarget) > kMinAimDistanceSq)
            state.rotation = Quat::LookRotation(toTarget, Vec3::up);
    }
}

bool FieldCodec<FreeLookOrbit>::Read(const nlohmann::json& value, FreeLookOrbit& out, LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an orbit is an object like {\"m_Height\": 2.5, \"m_Radius\": 3}");
    // A key that is absent leaves that member of out as it was.
    for (const auto& [key, item] : value.items()) {
        if (key == "m_Height") {
            if (!FieldCodec<float>::Read(item, out.m_Height, context))
                return false;
        } else if (key == "m_Radius") {
            if (!FieldCodec<float>::Read(item, out.m_Radius, context))
                return false;
        } else {
            return context.Fail("orbit has unknown key \"" + key + "\"");
        }
    }
    return true;
}

bool FieldCodec<std::array<FreeLookOrbit, 3>>::Read(const nlohmann::json& value, std::array<FreeLookOrbit, 3>& out,
                                                    LoadContext& context)
{
    if (!value.is_array() || value.size() != 3)
        return context.Fail("expected a list of three orbits (top, middle, bottom)");
    // Filled as a copy, so a failure in a later orbit leaves out untouched, while omitted keys
    // keep the values out already had.
    std::array<FreeLookOrbit, 3> read = out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!FieldCodec<FreeLookOrbit>::Read(value[i], read[i], context))
            return false;
    }
    out = read;
    return true;
}

void FreeLookCamera::describe(TypeBuilder<FreeLookCamera>& type)
{
    DescribeShared(type);
    type.field("m_XAxis", &FreeLookCamera::m_XAxis)
        .field("m_YAxis", &FreeLookCamera::m_YAxis)
        .field("m_Orbits", &FreeLookCamera::m_Orbits);
}

}  // namespace engine
