#pragma once
// A virtual camera that orbits its follow target. The horizontal axis is the heading around the
// target in degrees (0: behind the target along world +z, i.e. the camera sits on the -z side);
// the vertical axis slides between three orbits, bottom (0), middle (0.5) and top (1), each a
// height above the target and a radius around it. The camera aims at its look-at target, or at the
// follow target when there is none.
//
// Scene files write an orbit as {"m_Height": 2.5, "m_Radius": 3} and m_Orbits as a list of three,
// top first; the axes as objects (see AxisState.h).

#include <array>

#include "engine/camera/AxisState.h"
#include "engine/camera/VirtualCameraBase.h"

namespace engine {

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

    // The height and radius for a vertical axis value (0..1): bottom to middle, then middle to top.
    FreeLookOrbit OrbitAt(float y01) const;

    static void describe(TypeBuilder<FreeLookCamera>& type);

protected:
    void ComputeState(float dt, bool snap, CameraState& state) override;
};

template <>
struct FieldCodec<std::array<FreeLookOrbit, 3>> {
    static bool Read(const nlohmann::json& value, std::array<FreeLookOrbit, 3>& out, LoadContext& context);
};

}  // namespace engine
