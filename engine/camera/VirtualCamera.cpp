/*
 * Computes a shot from a follow target and a look-at target, each optional. The position is
 * settled first, because the aim is taken from where the camera now stands, damping lag included.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr float kMinAimDistanceSq = 1e-8f;  // closer than this the aim keeps the last rotation
}

void VirtualCamera::ComputeState(float dt, bool snap, CameraState& state)
{
    if (Transform* follow = m_Follow.get()) {
        const Vector3 offset = m_BindingMode == BindingMode::LockToTarget ? follow->rotation() * m_FollowOffset
                                                                           : m_FollowOffset;
        const Vector3 wanted = follow->position() + offset;
        // The damping test also keeps the division below away from zero. A step with dt equal to
        // m_Damping covers about 63% of the gap, and for a still target two half steps end at the
        // same place.
        if (snap || m_Damping <= 0.0f || dt <= 0.0f)
            state.position = wanted;
        else
            state.position += (wanted - state.position) * (1.0f - std::exp(-dt / m_Damping));
    }
    if (Transform* lookAt = m_LookAt.get()) {
        const Vector3 toTarget = lookAt->position() - state.position;
        if (Vec3::SqrMagnitude(toTarget) > kMinAimDistanceSq)
            state.rotation = Quat::LookRotation(toTarget, Vec3::up);
    }
}

void VirtualCamera::describe(TypeBuilder<VirtualCamera>& type)
{
    DescribeShared(type);
    type.field("m_FollowOffset", &VirtualCamera::m_FollowOffset)
        .field("m_BindingMode", &VirtualCamera::m_BindingMode)
        .field("m_Damping", &VirtualCamera::m_Damping);
}

}  // namespace engine
