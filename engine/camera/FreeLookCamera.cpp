/*
 * Places a camera on an orbit around the followed target and turns it toward the aim target.
 * ComputeState moves the two input axes, eases heading_ and slide_ after them, turns the eased
 * pair into an offset through OrbitAt and OffsetAt, and lets KeepClear shorten that offset when
 * something is in the way. The raw axis values give a second, undisturbed orbit position from
 * which the aim is taken. The eased heading, slide and distance carry over between updates, so the
 * order of these steps matters. The codecs near the end read the orbits from scene data.
 */
#include "engine/camera/FreeLookCamera.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kMinAimDistanceSq = 1e-8f;  // closer than this the aim keeps the last rotation
constexpr float kMinDistance = 1e-3f;       // metres: a camera this near its target casts nothing
constexpr float kSettled = 0.01f;           // metres: this near the orbit the camera is back out
constexpr int kClearSamples = 8;            // places tried between the camera and a target inside something
}

// The range splits at 0.5, where the middle rig is met exactly, and each half is stretched to
// 0..1. For example, 0.75 selects the middle and top rigs with t = 0.5, halfway between them.
FreeLookOrbit FreeLookCamera::OrbitAt(float y01) const
{
    const float y = Mathf::Clamp01(y01);
    const FreeLookOrbit& low = y < 0.5f ? m_Orbits[kBottomRig] : m_Orbits[kMiddleRig];
    const FreeLookOrbit& high = y < 0.5f ? m_Orbits[kMiddleRig] : m_Orbits[kTopRig];
    const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
    return {Mathf::Lerp(low.m_Height, high.m_Height, t), Mathf::Lerp(low.m_Radius, high.m_Radius, t)};
}

// Shifting by 180 before and after the wrap gives [-180, 180): 190 becomes 370, wraps to 10 and
// ends as -170.
float FreeLookCamera::ShownHeading() const
{
    return Mathf::Repeat(heading_.value + 180.0f, 360.0f) - 180.0f;
}

void FreeLookCamera::ComputeState(float dt, bool snap, CameraState& state)
{
    const TouchControls& input = engine().input;
    m_XAxis.Update(dt, input);
    m_YAxis.Update(dt, input);

    Transform* follow = m_Follow.get();
    Vector3 orbitPosition = state.position;  // where the orbit itself puts the camera
    if (follow) {
        const Vector3 pivot = follow->position();
        orbitPosition = pivot + OffsetAt(m_XAxis.Value, OrbitAt(m_YAxis.Value));
        // Must run after both axes have moved and before wanted is computed, since it updates the
        // heading_ and slide_ values used there.
        EaseToAxes(dt, snap);
        const Vector3 wanted = pivot + OffsetAt(heading_.value, OrbitAt(slide_.value));
        state.position = KeepClear(pivot, wanted, dt, snap);
    }
    // Without a look-at target the camera aims at the followed one. With neither, the rotation and
    // aim passed in are kept.
    Transform* aim = m_LookAt ? m_LookAt.get() : follow;
    if (!aim)
        return;
    const Vector3 aimPoint = aim->position() + m_LookAtOffset;
    const Vector3 toTarget = aimPoint - state.position;
    // The limit is on the squared length, so it amounts to 0.1 mm; a shorter vector gives no
    // usable direction to look along.
    if (Vec3::SqrMagnitude(toTarget) > kMinAimDistanceSq)
        state.rotation = Quat::LookRotation(toTarget, Vec3::up);
    const Vector3 orbitToTarget = aimPoint - orbitPosition;
    if (Vec3::SqrMagnitude(orbitToTarget) > kMinAimDistanceSq)
        state.aim = Quat::LookRotation(orbitToTarget, Vec3::up);
    else
        state.aim = state.rotation;
}

Vector3 FreeLookCamera::OffsetAt(float heading, const FreeLookOrbit& orbit)
{
    // The offset turns with the heading alone, not with the target's own rotation. At heading 0, a
    // height of 2.5 and a radius of 3 give (0, 2.5, -3).
    return Quat::AngleAxis(heading, Vec3::up) * Vector3(0.0f, orbit.m_Height, -orbit.m_Radius);
}

// Undoes the time scale for the easing: at scale 0.5, a dt of 0.01 becomes 0.02. At scale 0 there
// is nothing to divide by, so dt is used as it is.
float FreeLookCamera::EasingTime(float dt) const
{
    const float scale = engine().time.timeScale;
    return m_IgnoreTimeScale && scale > 0.0f ? dt / scale : dt;
}

void FreeLookCamera::EaseToAxes(float dt, bool snap)
{
    // The first call has no earlier value to ease from, so it takes the axis values directly, just
    // as a snap does.
    if (snap || !eased_) {
        heading_.Reset(m_XAxis.Value);
        slide_.Reset(m_YAxis.Value);
        eased_ = true;
        return;
    }
    const float step = EasingTime(dt);
    // The heading eases along the short way round; its value stays unwrapped while it moves.
    heading_.Step(heading_.value + Mathf::DeltaAngle(heading_.value, m_XAxis.Value), m_HeadingDamping, step);
    // With the heading at 170 and the axis at -170, the goal is 190: 20 degrees onward instead of
    // 340 back. A result of 185 is then stored as -175, and the next goal is built from that
    // stored value, so the wrap does not send the heading the long way round.
    heading_.value = ShownHeading();
    slide_.Step(m_YAxis.Value, m_OrbitDamping, step);
    // OrbitAt clamps its input too, but clamping the stored value keeps an overshoot from being
    // carried into the next update.
    slide_.value = Mathf::Clamp01(slide_.value);
}

Vector3 FreeLookCamera::KeepClear(const Vector3& pivot, const Vector3& wanted, float dt, bool snap)
{
    const Vector3 out = wanted - pivot;
    const float full = Vec3::Magnitude(out);
    const PhysicsWorld* physics = m_CollideAgainst != 0 ? engine().GetSystem<PhysicsWorld>() : nullptr;
    // Also keeps a near-zero length out of the divisions by full below. Tracking the full distance
    // here means that collision, once it applies, starts from where the camera really is.
    if (!physics || full < kMinDistance) {
        distance_.Reset(full);
        obstructed_ = false;
        return wanted;
    }
    const auto mask = static_cast<std::uint32_t>(m_CollideAgainst);
    float allowed = full;
    RaycastHit hit;
    if (physics->SphereCast(pivot, m_CameraRadius, out, full, mask, QueryTriggerInteraction::Ignore, hit))
        allowed = hit.distance;
    // A sweep that starts inside something cannot see it: look for a clear place instead, as far
    // out as the orbit goes (whatever the sweep met beyond, the camera may have to stand behind it).
    if (physics->CheckSphere(pivot, m_CameraRadius, mask, QueryTriggerInteraction::Ignore))
        allowed = FarthestClear(*physics, pivot, out / full, full);
    // In at once; out with the orbit while nothing is in the way; eased out once the way clears.
    const bool clear = allowed >= full - kSettled;
    // Say the orbit is 4 m out and a wall allows 2: the distance drops to 2 in this update. When
    // the wall goes, 4 is allowed again, but obstructed_ is still set from the previous update, so
    // the camera eases out. Without that flag it would jump.
    if (snap || allowed <= distance_.value || (clear && !obstructed_))
        distance_.Reset(allowed);
    else
        distance_.Step(allowed, m_RecoverTime, EasingTime(dt));
    // Easing must not carry the camera past the obstacle, so the allowed distance is a hard upper
    // limit.
    distance_.value = std::min(distance_.value, allowed);
    // Stays set until the camera is within kSettled of the full orbit, here beyond 3.99 m of 4;
    // from then on, it follows changes of the orbit at once.
    obstructed_ = distance_.value < full - kSettled;
    return pivot + out * (distance_.value / full);
}

// Tries places from the full reach inward and returns the first clear one, hence the farthest of
// those sampled. A reach of 4 tests 4, 3.5, 3 and so on down to 0.5; the pivot itself is not
// tried.
float FreeLookCamera::FarthestClear(const PhysicsWorld& physics, const Vector3& pivot, const Vector3& direction,
                                    float reach) const
{
    const auto mask = static_cast<std::uint32_t>(m_CollideAgainst);
    for (int step = 0; step < kClearSamples; ++step) {
        const float distance = reach * (1.0f - static_cast<float>(step) / kClearSamples);
        if (!physics.CheckSphere(pivot + direction * distance, m_CameraRadius, mask, QueryTriggerInteraction::Ignore))
            return distance;
    }
    return reach;  // nowhere clear on the way: the camera stays out where the orbit puts it
}

// Writes straight into out: a missing key leaves its field as it was, and a failure can leave an
// earlier key already applied.
bool FieldCodec<FreeLookOrbit>::Read(const nlohmann::json& value, FreeLookOrbit& out, LoadContext& context)
{
    if (!value.is_object())
        return context.Fail("an orbit is an object like {\"m_Height\": 2.5, \"m_Radius\": 3}");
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
    // Reading into a copy of out lets omitted keys keep their current values, while a fault in any
    // of the three orbits leaves out wholly unchanged.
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
        .field("m_Orbits", &FreeLookCamera::m_Orbits)
        .field("m_LookAtOffset", &FreeLookCamera::m_LookAtOffset)
        .field("m_HeadingDamping", &FreeLookCamera::m_HeadingDamping, {0.0f, 10.0f})
        .field("m_OrbitDamping", &FreeLookCamera::m_OrbitDamping, {0.0f, 10.0f})
        .field("m_IgnoreTimeScale", &FreeLookCamera::m_IgnoreTimeScale)
        .field("m_CollideAgainst", &FreeLookCamera::m_CollideAgainst)
        .field("m_CameraRadius", &FreeLookCamera::m_CameraRadius, {0.01f, 5.0f})
        .field("m_RecoverTime", &FreeLookCamera::m_RecoverTime, {0.0f, 10.0f});
}

}  // namespace engine
