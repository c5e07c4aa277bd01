/*
 * Makes ParticleSystem available to the given registry, keyed by the string "ParticleSystem".
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/registry/ComponentRegistry.h"

namespace engine {

void ParticleComponents::Register(ComponentRegistry& registry)
{
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
