/*
 * Picks the world point for a head look-at and registers the rig's fields. The target is resolved
 * on every call, so a moving one is followed.
 */
#include "engine/ik/LookAtIK.h"

#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

Vector3 LookAtIK::LookPoint() const
{
    const Transform* at = target.get();
    return at ? at->position() : targetPosition;
}

void LookAtIK::describe(TypeBuilder<LookAtIK>& type)
{
    type.field("weight", &LookAtIK::weight)
        .field("targetPosition", &LookAtIK::targetPosition)
        .field("target", &LookAtIK::target);
}

}  // namespace engine
