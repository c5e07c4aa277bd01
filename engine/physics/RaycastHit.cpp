/*
 * Looks up a hit's transform and body through its collider pointer at each call, giving null
 * without a collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform* RaycastHit::transform() const
{
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const
{
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
