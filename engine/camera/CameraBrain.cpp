/*
 * Turns the virtual cameras offered by a CameraSystem into one shot per update and writes it to
 * the brain's own transform and Camera. OnEnable resets the state and joins the system; after
 * that, Tick picks the live camera, starts or advances a blend, stores the result in output_ and
 * passes it to Write. Tick relies on the virtual cameras having been updated first, which
 * ManualUpdate does itself.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

VirtualCameraBase* CameraBrain::ActiveVirtualCamera() const
{
    return live_.get();
}

Quaternion CameraBrain::AimRotation() const
{
    return hasOutput_ ? output_.aim : transform().rotation();
}

void CameraBrain::ManualUpdate()
{
    CameraSystem* system = engine().GetSystem<CameraSystem>();
    if (!system) {
        engine().debug.LogWarning("CameraBrain.ManualUpdate on '" + gameObject().name() + "': the engine has no CameraSystem");
        return;
    }
    const float dt = engine().time.deltaTime;
    system->UpdateCameras(dt);
    Tick(*system, dt);
}

void CameraBrain::OnEnable()
{
    hasOutput_ = false;
    blending_ = false;
    live_ = nullptr;
    from_ = nullptr;
    CameraSystem* system = engine().GetSystem<CameraSystem>();
    if (!system) {
        engine().debug.LogWarning("CameraBrain on '" + gameObject().name() +
                                  "': the engine has no CameraSystem, the camera will not move");
        return;
    }
    system->AddBrain(*this);
}

void CameraBrain::OnDisable()
{
    if (CameraSystem* system = engine().GetSystem<CameraSystem>())
        system->RemoveBrain(*this);
}

void CameraBrain::Tick(CameraSystem& system, float dt)
{
    VirtualCameraBase* pick = system.PickLive();
    VirtualCameraBase* current = live_.get();
    if (pick != current) {
        // hasOutput_ stays set through a spell with no live camera, so the next camera to appear
        // is blended in from the last shot written instead of cutting.
        if (pick && hasOutput_ && !m_DefaultBlend.IsCut())
            StartBlend(current);
        else
            blending_ = false;
        live_ = pick;
    } else if (blending_) {
        elapsed_ += dt;
    }
    if (!pick)
        return;  // nothing live: the camera stays where it was

    CameraState shot = pick->State();
    // Tested before the blend is evaluated, so the update that reaches the full time shows the
    // live camera's own shot, whatever a custom curve gives at its end.
    if (blending_ && elapsed_ >= blend_.m_Time)
        blending_ = false;
    if (blending_) {
        // A live outgoing camera keeps moving; one that left holds its last shot (or, destroyed,
        // the copy taken when the blend started).
        if (const VirtualCameraBase* outgoing = from_.get())
            fromState_ = outgoing->State();
        // m_Time is above 0 here because a blend only starts when IsCut() is false. 0.5 s into a 2
        // s blend evaluates the curve at 0.25.
        weight_ = blend_.Evaluate(elapsed_ / blend_.m_Time);
        shot = CameraState::Blend(fromState_, shot, weight_);
    }
    output_ = shot;
    hasOutput_ = true;
    Write(shot);
}

void CameraBrain::StartBlend(VirtualCameraBase* outgoing)
{
    if (blending_ || !outgoing) {
        // Mid-blend, or the previous camera is gone: start from where the camera is now.
        from_ = nullptr;
        // output_ holds no shake, so the new blend does not freeze a momentary shake offset into
        // its starting point.
        fromState_ = output_;
    } else {
        from_ = outgoing;
        fromState_ = outgoing->State();
    }
    blend_ = m_DefaultBlend;
    elapsed_ = 0.0f;
    weight_ = 0.0f;
    blending_ = true;
}

void CameraBrain::Write(const CameraState& shot)
{
    Vector3 shake{0.0f};
    if (const ImpulseListener* listener = GetComponent<ImpulseListener>(); listener && listener->isActiveAndEnabled())
        shake = listener->CurrentOffset();
    // The shake goes into the transform only; adding it to output_ would leak it into later
    // blends.
    transform().SetPositionAndRotation(shot.position + shake, shot.rotation);
    if (Camera* camera = GetComponent<Camera>())
        camera->fieldOfView = shot.fieldOfView;
}

void CameraBrain::describe(TypeBuilder<CameraBrain>& type)
{
    type.field("m_DefaultBlend", &CameraBrain::m_DefaultBlend).field("m_UpdateMethod", &CameraBrain::m_UpdateMethod);
    type.operation("ManualUpdate", &CameraBrain::ManualUpdate);
}

}  // namespace engine
