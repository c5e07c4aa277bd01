/*
 * Samples the summed impulses at the CameraSystem's current clock and scales them by this
 * listener's gain, storing nothing between calls.
 */
#include "engine/camera/ImpulseListener.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

Vector3 ImpulseListener::CurrentOffset() const
{
    const CameraSystem* system = engine().GetSystem<CameraSystem>();
    if (!system)
        return Vector3(0.0f);
    return system->ImpulseOffset(CameraSystem::Clock(engine())) * m_Gain;
}

void ImpulseListener::describe(TypeBuilder<ImpulseListener>& type)
{
    type.field("m_Gain", &ImpulseListener::m_Gain);
}

}  // namespace engine
