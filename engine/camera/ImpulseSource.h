#pragma once
// Starts camera shakes. Each impulse is a cosine along its velocity that fades out to exactly zero
// over m_Duration seconds of game time; impulses add up in the CameraSystem and every
// ImpulseListener (on a brain's object) applies the sum. Deterministic: no random numbers.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ImpulseSource : public Component {
public:
    Vector3 m_DefaultVelocity{0.0f, -1.0f, 0.0f};  // direction and size of a shake at force 1
    float m_Amplitude = 0.25f;                      // metres of shake per unit of velocity
    float m_Duration = 0.5f;                        // seconds of game time until the shake is gone
    float m_Frequency = 12.0f;                      // oscillations per second

    // One impulse along m_DefaultVelocity.
    void GenerateImpulse();
    // One impulse along m_DefaultVelocity scaled by `force`.
    void GenerateImpulseWithForce(float force);
    // One impulse along `velocity` (world space).
    void GenerateImpulse(const Vector3& velocity);

    static void describe(TypeBuilder<ImpulseSource>& type);
};

}  // namespace engine
