/*
 * Turns the body's speed into a 0..1 fraction, smooths it with a spring and drives the camera
 * lenses and the blur's sustain from the result. Start must record the lenses before LateUpdate
 * widens them.
 */
#include "effects/SpeedCues.h"

#include <algorithm>

#include "effects/RadialBlur.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/TypeBuilder.h"

float SpeedCues::FractionOf(float speed) const
{
    const float span = BoostSpeed - CruiseSpeed;
    // Without a positive span the cue is a step at CruiseSpeed, which avoids dividing by zero.
    if (!(span > 0.0f))
        return speed > CruiseSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - CruiseSpeed) / span, 0.0f, 1.0f);
}

void SpeedCues::Start()
{
    cruiseLens_.clear();
    // An empty reference still gets an entry, so indices match Cameras.
    for (const auto& camera : Cameras)
        cruiseLens_.push_back(camera ? camera->m_FieldOfView : 0.0f);
}

void SpeedCues::LateUpdate()
{
    const engine::Rigidbody* body = Body.get();
    speedFraction = body ? FractionOf(engine::Vec3::Magnitude(body->velocity())) : 0.0f;
    shown = std::clamp(spring_.Step(speedFraction, Smoothing, engine().time.unscaledDeltaTime), 0.0f, 1.0f);
    // Each lens is set from its starting value, so widening does not build up: 60 degrees at shown
    // 0.5 gives 67.5.
    for (std::size_t i = 0; i < Cameras.size() && i < cruiseLens_.size(); ++i) {
        if (engine::VirtualCameraBase* camera = Cameras[i].get())
            camera->m_FieldOfView = cruiseLens_[i] + BoostWidening * shown;
    }
    if (RadialBlur* blur = Blur.get())
        blur->sustain = BoostBlur * shown;
}

void SpeedCues::describe(engine::TypeBuilder<SpeedCues>& type)
{
    type.field("Body", &SpeedCues::Body)
        .field("Cameras", &SpeedCues::Cameras)
        .field("Blur", &SpeedCues::Blur)
        .field("CruiseSpeed", &SpeedCues::CruiseSpeed)
        .field("BoostSpeed", &SpeedCues::BoostSpeed)
        .field("BoostWidening", &SpeedCues::BoostWidening, {0.0f, 60.0f})
        .field("BoostBlur", &SpeedCues::BoostBlur, {0.0f, 1.0f})
        .field("Smoothing", &SpeedCues::Smoothing, {0.0f, 5.0f});
}
