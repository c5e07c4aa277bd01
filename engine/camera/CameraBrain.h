#pragma once
// Sits on the object that carries the rendering Camera. Each camera update it picks the live
// virtual camera (CameraSystem::PickLive), blends from the previous one with m_DefaultBlend when the
// live camera changes, adds the shake of an ImpulseListener on the same object, and writes the
// result to its own transform and to the Camera's field of view.
//
// A blend starts on the update that sees the switch, at weight 0, and moves on by each later
// update's time. Switching again mid-blend starts a new blend from where the camera is at that
// moment. A camera that leaves during its own outgoing blend is held at its last shot.

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class CameraSystem;
class VirtualCameraBase;
template <class T>
class TypeBuilder;

class CameraBrain : public Component {
public:
    enum class UpdateMethod {
        FixedUpdate,   // in each physics step, with the step time
        LateUpdate,    // after LateUpdate, with the frame time
        SmartUpdate,   // as LateUpdate
        ManualUpdate,  // only when ManualUpdate() is called
    };

    CameraBlendDefinition m_DefaultBlend{CameraBlendDefinition::Style::EaseInOut, 2.0f};  // for later switches
    UpdateMethod m_UpdateMethod = UpdateMethod::LateUpdate;

    // The camera being shown (blended toward during a blend), or null when none is live.
    VirtualCameraBase* ActiveVirtualCamera() const;
    bool IsBlending() const { return blending_; }
    // Weight of the live camera in the running blend, 0..1; 1 when not blending.
    float BlendWeight() const { return blending_ ? weight_ : 1.0f; }
    // The definition the running (or last) blend was started with.
    const CameraBlendDefinition& ActiveBlend() const { return blend_; }
    // The last shot written, without the shake.
    const CameraState& Output() const { return output_; }
    // Where the shown camera aims (CameraState::aim): the view the player steers by, which a
    // trailing camera shows only once it has caught up. The brain's own rotation until a first
    // shot is written.
    Quaternion AimRotation() const;
    // Updates every live virtual camera and then this brain, with the current frame (or physics
    // step) time. Works whatever the update method; ManualUpdate brains move only through it.
    void ManualUpdate();

    bool UpdatesInPhysicsStep() const { return m_UpdateMethod == UpdateMethod::FixedUpdate; }
    bool UpdatesAutomatically() const { return m_UpdateMethod != UpdateMethod::ManualUpdate; }

    void OnEnable() override;
    void OnDisable() override;

    CameraBrain() { MarkKind(kKindCameraBrain); }
    static void describe(TypeBuilder<CameraBrain>& type);

private:
    friend class CameraSystem;

    // One brain update of dt seconds; the virtual cameras have already been updated.
    void Tick(CameraSystem& system, float dt);
    void StartBlend(VirtualCameraBase* outgoing);
    void Write(const CameraState& shot);

    Ref<VirtualCameraBase> live_;
    Ref<VirtualCameraBase> from_;   // the outgoing camera; null when the blend starts from the output
    CameraState fromState_;         // its last shot seen, or the frozen output the blend starts from
    CameraState output_;
    CameraBlendDefinition blend_;
    float elapsed_ = 0.0f;          // seconds into the running blend
    float weight_ = 1.0f;
    bool blending_ = false;
    bool hasOutput_ = false;        // false until the first shot after enabling: that one cuts
};

template <>
struct EnumNames<CameraBrain::UpdateMethod> {
    using M = CameraBrain::UpdateMethod;
    static constexpr std::pair<const char*, M> values[] = {
        {"FixedUpdate", M::FixedUpdate},
        {"LateUpdate", M::LateUpdate},
        {"SmartUpdate", M::SmartUpdate},
        {"ManualUpdate", M::ManualUpdate},
    };
};

template <>
struct ComponentKindOf<CameraBrain> {
    static constexpr std::uint32_t bit = kKindCameraBrain;
};

}  // namespace engine
