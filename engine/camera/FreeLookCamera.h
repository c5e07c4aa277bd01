#pragma once
// A virtual camera that orbits its follow target. The horizontal axis is the heading around the
// target in degrees (0: behind the target along world +z, i.e. the camera sits on the -z side);
// the vertical axis slides between three orbits, bottom (0), middle (0.5) and top (1), each a
// height above the target and a radius around it. The camera aims at its look-at target, or at the
// follow target when there is none, raised by m_LookAtOffset.
//
// What it shows may trail the orbit: the heading and the slide between orbits each follow the
// axes through a critically damped spring (m_HeadingDamping, m_OrbitDamping), so in a turn the
// camera swings round after its target and settles behind it. The shot's aim (CameraState::aim)
// is the orbit's own view without that easing: the view the player steers by. A sphere cast from
// the follow target to the camera (m_CollideAgainst) keeps it in front of terrain, rocks and
// trees: it pulls in at once and eases back out (m_RecoverTime). When the target itself is inside
// something (a bird flies through a crown it cannot touch), the camera stands at the farthest
// clear place on its way out instead. With the defaults (no damping, no
// collision, no offset) it is a rigid orbit.
//
// Scene files write an orbit as {"m_Height": 2.5, "m_Radius": 3} and m_Orbits as a list of three,
// top first; the axes as objects (see AxisState.h).

#include <array>

#include "engine/camera/AxisState.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/math/Spring.h"

namespace engine {

class PhysicsWorld;
template <class T>
class TypeBuilder;

// One ring of a free-look camera: metres above the target and metres out from it.
struct FreeLookOrbit {
    float m_Height = 0.0f;
    float m_Radius = 0.0f;
};

template <>
struct FieldCodec<FreeLookOrbit> {
    static bool Read(const nlohmann::json& value, FreeLookOrbit& out, LoadContext& context);
};

class FreeLookCamera : public VirtualCameraBase {
public:
    enum Rig { kTopRig = 0, kMiddleRig = 1, kBottomRig = 2 };

    AxisState m_XAxis = AxisState::Heading();  // degrees around the target, wraps in [-180, 180)
    AxisState m_YAxis = AxisState::Range01();  // 0 bottom .. 1 top, clamped
    std::array<FreeLookOrbit, 3> m_Orbits{{{4.5f, 1.75f}, {2.5f, 3.0f}, {0.4f, 1.3f}}};  // top, middle, bottom
    Vector3 m_LookAtOffset{0.0f};    // metres, world axes: added to the point aimed at
    float m_HeadingDamping = 0.0f;   // seconds, time constant of the shown heading; 0: none
    float m_OrbitDamping = 0.0f;     // seconds, time constant of the shown slide between orbits; 0: none
    bool m_IgnoreTimeScale = true;   // the easing runs on real time: slow motion does not slow the camera
    int m_CollideAgainst = 0;        // layer mask (bit 1 << layer) the camera keeps out of; 0: none
    float m_CameraRadius = 0.3f;     // metres kept between the camera and what it keeps out of
    float m_RecoverTime = 0.3f;      // seconds, time constant of the ease back out after an obstacle

    // The height and radius for a vertical axis value (0..1): bottom to middle, then middle to top.
    FreeLookOrbit OrbitAt(float y01) const;
    // The heading shown (degrees in [-180, 180)), which trails m_XAxis.Value while it eases.
    float ShownHeading() const;
    // Metres from the follow target to the camera as last placed, and whether something stood
    // closer than the orbit (the camera was pulled in or is easing back out).
    float ShownDistance() const { return distance_.value; }
    bool Obstructed() const { return obstructed_; }

    static void describe(TypeBuilder<FreeLookCamera>& type);

protected:
    void ComputeState(float dt, bool snap, CameraState& state) override;
    bool AimsApart() const override { return true; }

private:
    // The camera's offset from the follow target for a heading and an orbit.
    static Vector3 OffsetAt(float heading, const FreeLookOrbit& orbit);
    // Seconds the easing moves on by in an update of dt (scaled) seconds.
    float EasingTime(float dt) const;
    // Eases the shown heading and slide toward the axes; `snap` jumps to them.
    void EaseToAxes(float dt, bool snap);
    // Where the camera may stand on the way from `pivot` to `wanted`: in front of the first thing
    // of m_CollideAgainst, pulled in at once and eased back out.
    Vector3 KeepClear(const Vector3& pivot, const Vector3& wanted, float dt, bool snap);
    // With the follow target itself inside something (a bird flying through a tree's crown), the
    // farthest distance up to `reach` along `direction` where the camera is clear of everything.
    float FarthestClear(const PhysicsWorld& physics, const Vector3& pivot, const Vector3& direction, float reach) const;

    Spring heading_;    // degrees, unwrapped while easing
    Spring slide_;      // vertical axis value shown
    Spring distance_;   // metres from the follow target
    bool eased_ = false;
    bool obstructed_ = false;
};

template <>
struct FieldCodec<std::array<FreeLookOrbit, 3>> {
    static bool Read(const nlohmann::json& value, std::array<FreeLookOrbit, 3>& out, LoadContext& context);
};

}  // namespace engine
