#pragma once
// What a ray cast found. The collider pointer is valid until that collider is disabled or destroyed:
// read it in the frame of the cast and keep a Ref if it is needed later.

#include "engine/math/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query reports trigger volumes; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point{0.0f};            // world position of the hit, metres
    Vector3 normal{0.0f};           // unit surface normal at the hit, facing the ray's origin
    float distance = 0.0f;          // metres from the ray's origin
    Collider* collider = nullptr;   // what was hit

    Transform* transform() const;   // the hit collider's transform
    Rigidbody* rigidbody() const;   // the body the hit collider moves with, or null
};

}  // namespace engine
