#pragma once
// The physics world's queries: rays, swept spheres and sphere overlaps against the Bullet world,
// filtered by layer mask and by whether trigger volumes count (`hitTriggers`, which the caller has
// already worked out from its QueryTriggerInteraction). They see the poses of the last step or
// SyncTransforms. Owned by PhysicsWorld, which callers ask; nothing here allocates, except
// RaycastAll growing the caller's list.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BulletWorld;

class PhysicsQueries {
public:
    // See PhysicsWorld::Raycast, RaycastAll, SphereCast and CheckSphere.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 bool hitTriggers, RaycastHit& hit) const;
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits, float maxDistance,
                   std::uint32_t layerMask, bool hitTriggers) const;
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) const;
    bool CheckSphere(const Vector3& centre, float radius, std::uint32_t layerMask, bool hitTriggers) const;

    // `bullet` outlives the queries (both belong to one PhysicsWorld).
    explicit PhysicsQueries(BulletWorld& bullet) : bullet_(bullet) {}

private:
    BulletWorld& bullet_;
};

}  // namespace engine
