#pragma once
// A virtual camera with a simple body and aim: it keeps an offset from its follow target (in the
// target's own frame or in world axes), lagging behind by m_Damping, and turns to face its look-at
// target. Without a follow target it stays where it is placed; without a look-at target it keeps
// its rotation.

#include "engine/camera/VirtualCameraBase.h"
#include "engine/math/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

class VirtualCamera : public VirtualCameraBase {
public:
    // Frame the follow offset is measured in.
    enum class BindingMode {
        LockToTarget,  // the target's rotation turns the offset with it
        World,         // world axes: the offset ignores the target's rotation
    };

    Vector3 m_FollowOffset{0.0f, 2.0f, -5.0f};   // metres from the follow target
    BindingMode m_BindingMode = BindingMode::LockToTarget;
    // Follow lag, seconds: the gap to the wanted position shrinks by a factor e every m_Damping
    // seconds. 0 keeps the camera exactly on its offset.
    float m_Damping = 0.0f;

    static void describe(TypeBuilder<VirtualCamera>& type);

protected:
    void ComputeState(float dt, bool snap, CameraState& state) override;
};

template <>
struct EnumNames<VirtualCamera::BindingMode> {
    static constexpr std::pair<const char*, VirtualCamera::BindingMode> values[] = {
        {"LockToTarget", VirtualCamera::BindingMode::LockToTarget},
        {"World", VirtualCamera::BindingMode::World},
    };
};

}  // namespace engine
