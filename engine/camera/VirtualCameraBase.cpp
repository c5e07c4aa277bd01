/*
 * Runs one camera update from the camera's own transform into state_ and back, and adds the camera
 * to the CameraSystem or removes it as it is enabled or disabled.
 */
#include "engine/camera/VirtualCameraBase.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

void VirtualCameraBase::UpdateCameraState(float dt)
{
    Transform& own = transform();
    // Starts from the placed pose, so what ComputeState leaves alone stays put.
    state_.position = own.position();
    state_.rotation = own.rotation();
    state_.fieldOfView = m_FieldOfView;
    ComputeState(dt, snapNext_, state_);
    if (!AimsApart())
        state_.aim = state_.rotation;
    snapNext_ = false;
    own.SetPositionAndRotation(state_.position, state_.rotation);
}

void VirtualCameraBase::OnEnable()
{
    snapNext_ = true;
    if (CameraSystem* system = engine().GetSystem<CameraSystem>())
        system->AddCamera(*this);
}

void VirtualCameraBase::OnDisable()
{
    if (CameraSystem* system = engine().GetSystem<CameraSystem>())
        system->RemoveCamera(*this);
}

}  // namespace engine
