#pragma once
// Shows the bird's speed above cruise: the gameplay cameras' lens widens (each by
// BoostWidening degrees at full boost, from the field of view it was given) and the radial blur
// holds a lasting amount (BoostBlur at full boost), both easing back when the bird slows. The
// speed fraction is (speed - CruiseSpeed) / (BoostSpeed - CruiseSpeed) of the body's rigid body,
// clamped to 0..1; what is shown follows it through a critically damped spring of Smoothing
// seconds of real time, so slow motion does not slow the lens.
//
// Runs in LateUpdate, after the bird has moved and before the camera brain reads the lenses.
// Allocates nothing per frame.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Spring.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
class VirtualCameraBase;
template <class T>
class TypeBuilder;
}  // namespace engine

class RadialBlur;

class SpeedCues : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<engine::Rigidbody> Body;                          // the bird's
    std::vector<engine::Ref<engine::VirtualCameraBase>> Cameras;  // the lenses that widen
    engine::Ref<RadialBlur> Blur;                                 // optional: holds a lasting blur
    float CruiseSpeed = 20.0f;    // m/s: no cue at or below
    float BoostSpeed = 60.0f;     // m/s: full cue at or above
    float BoostWidening = 15.0f;  // degrees added to each lens at full boost
    float BoostBlur = 0.15f;      // the blur's lasting amount at full boost
    float Smoothing = 0.18f;      // seconds, time constant of the easing

    // --- state ---
    float speedFraction = 0.0f;  // 0..1 this frame
    float shown = 0.0f;          // 0..1, eased

    // The fraction of the way from cruise to boost that `speed` (m/s) is, 0..1.
    float FractionOf(float speed) const;

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<SpeedCues>& type);

private:
    std::vector<float> cruiseLens_;  // each camera's field of view at start, degrees
    engine::Spring spring_;
};
