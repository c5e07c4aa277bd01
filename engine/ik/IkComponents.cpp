/*
 * Adds the four IK state components to the given registry. The names are plain strings, so
 * renaming a class does not change its registered name.
 */
#include "engine/ik/IkComponents.h"

#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/GrounderFullBody.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"
#include "engine/registry/ComponentRegistry.h"

namespace engine {

void IkComponents::Register(ComponentRegistry& registry)
{
    registry.Add<GrounderFullBody>("GrounderFullBody");
    registry.Add<LookAtIK>("LookAtIK");
    registry.Add<FullBodyBipedIK>("FullBodyBipedIK");
    registry.Add<HandPoser>("HandPoser");
}

}  // namespace engine
