#pragma once
// What the camera brain chooses between: a shot with a priority that produces a CameraState each
// camera update. A virtual camera is live while its object is active and it is enabled; among the
// live ones the brain shows the highest priority, the most recently enabled on a tie.
//
// Each update the shot is also written to the virtual camera's own transform, so a camera without
// targets is simply placed in the scene, and one with targets can be inspected where it sits.

#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

class VirtualCameraBase : public Component {
public:
    int m_Priority = 10;
    Ref<Transform> m_Follow;       // what the camera moves with; none: the camera stays put
    Ref<Transform> m_LookAt;       // what the camera aims at; none: see each kind of camera
    float m_FieldOfView = 60.0f;   // lens, vertical degrees

    // The shot computed by the last update (in world space).
    const CameraState& State() const { return state_; }
    bool IsLive() const { return isActiveAndEnabled(); }
    // Order in which live cameras were enabled: larger is more recent. Set by CameraSystem.
    long activationStamp() const { return activationStamp_; }

    // One camera update of dt seconds; called by CameraSystem before the brains of that phase.
    void UpdateCameraState(float dt);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The kind's own placement rule: writes position, rotation and field of view into `state`.
    // `snap` is true on the first update after the camera was enabled (no damping then).
    virtual void ComputeState(float dt, bool snap, CameraState& state) = 0;
    // True for kinds whose ComputeState writes state.aim apart from the rotation; for the others
    // the aim is the rotation.
    virtual bool AimsApart() const { return false; }

    // Lists the fields every kind of virtual camera shares; each kind calls it from describe.
    template <class T>
    static void DescribeShared(TypeBuilder<T>& type)
    {
        type.template field<int>("m_Priority", &T::m_Priority)
            .template field<Ref<Transform>>("m_Follow", &T::m_Follow)
            .template field<Ref<Transform>>("m_LookAt", &T::m_LookAt)
            .template field<float>("m_FieldOfView", &T::m_FieldOfView);
    }

private:
    friend class CameraSystem;

    CameraState state_;
    long activationStamp_ = 0;
    bool snapNext_ = true;
};

}  // namespace engine
