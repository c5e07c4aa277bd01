/*
 * Turns a request for a shake into one impulse in the CameraSystem. The other two forms only build
 * a velocity and pass it to the vector overload, which applies the amplitude and stamps the start
 * time.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

void ImpulseSource::GenerateImpulse()
{
    GenerateImpulse(m_DefaultVelocity);
}

void ImpulseSource::GenerateImpulseWithForce(float force)
{
    GenerateImpulse(m_DefaultVelocity * force);
}

void ImpulseSource::GenerateImpulse(const Vector3& velocity)
{
    CameraSystem* system = engine().GetSystem<CameraSystem>();
    if (!system) {
        engine().debug.LogWarning("ImpulseSource on '" + gameObject().name() + "': the engine has no CameraSystem");
        return;
    }
    // With the default fields, a force of 2 arrives as (0, -2, 0) and is stored as (0, -0.5, 0).
    system->AddImpulse(velocity * m_Amplitude, m_Duration, m_Frequency, CameraSystem::Clock(engine()));
}

void ImpulseSource::describe(TypeBuilder<ImpulseSource>& type)
{
    type.field("m_DefaultVelocity", &ImpulseSource::m_DefaultVelocity)
        .field("m_Amplitude", &ImpulseSource::m_Amplitude)
        .field("m_Duration", &ImpulseSource::m_Duration)
        .field("m_Frequency", &ImpulseSource::m_Frequency);
    // The cast selects the overload without parameters; the bare name would be ambiguous.
    type.operation("GenerateImpulse", static_cast<void (ImpulseSource::*)()>(&ImpulseSource::GenerateImpulse))
        .operation("GenerateImpulseWithForce", &ImpulseSource::GenerateImpulseWithForce);
}

}  // namespace engine
