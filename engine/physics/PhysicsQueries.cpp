/*
 * Answers ray, sphere sweep and sphere overlap questions on Bullet's collision world. Each query
 * rejects degenerate input, fills a callback that carries a QueryFilter, runs Bullet's test and
 * converts what the callback kept. Bullet asks needsCollision before it tests an object's shape,
 * then passes hits to addSingleResult. For rays and sweeps, the fraction kept there bounds the
 * rest of the search. The object and child index noted by the callback lead back to the engine's
 * collider.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

constexpr float kMaxRayLength = 100000.0f;  // metres; Bullet needs a finite ray
constexpr float kStartsInside = 1e-6f;      // a sweep's hit fraction at which the sphere began inside

// Accepts what a query may report: layer in the mask, triggers only when asked for.
struct QueryFilter {
    std::uint32_t layerMask = PhysicsWorld::kAllLayers;
    bool hitTriggers = true;

    bool Accepts(const btCollisionObject* object) const
    {
        // A trigger is recognised by its missing contact response, the flag set on it when its
        // object is made.
        if (!object->hasContactResponse() && !hitTriggers)
            return false;
        const GameObject* owner = BulletWorld::OwnerOf(object);
        if (!owner)
            return false;
        const int layer = owner->layer();
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined. Layer 8 with mask 0x100 gives 1 and passes; layer 9 gives 0.
        return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
    }
    bool Accepts(const btBroadphaseProxy* proxy) const
    {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 normal{0, 0, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Lowering the closest fraction shortens the ray for the objects still to be tested, so a
        // later call can only bring a hit that is no farther away.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        // A normal is a direction, so a local one is only rotated into the world, never
        // translated.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // For a convex child of a compound, Bullet stores the child's index in this field. A lone
        // convex shape comes without shape info and gives -1.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

// Collects every hit into a caller-owned list; keeps the fraction at 1 so nothing is cut off.
struct AllRays : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RaycastHit>* hits = nullptr;
    btVector3 from{0, 0, 0};
    btVector3 to{0, 0, 0};
    float length = 0.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        RaycastHit hit;
        hit.collider = BulletWorld::ColliderOf(object, child);
        hit.point = FromBt(from.lerp(to, result.m_hitFraction));
        // Normalising a zero normal would divide by zero, so it is passed on as it is.
        hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
        hit.distance = result.m_hitFraction * length;
        // A hit that leads to no collider is left out of the list.
        if (hit.collider)
            hits->push_back(hit);
        m_collisionObject = object;  // marks the callback as having hit something
        return m_closestHitFraction;
    }
};

// The closest solid (or, when asked, trigger) object a swept sphere meets, filtered as rays are.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    int child = -1;

    using btCollisionWorld::ClosestConvexResultCallback::ClosestConvexResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // Bullet reports a shape the sphere starts in at fraction 0, or not at all, depending on how
        // deep it starts: leave such shapes out always.
        if (result.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        // The base class records fraction, object, point and normal but not the child, so that is
        // noted here first.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Stops at the first object touching the probe, filtered as rays are.
struct Overlap : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    bool touched = false;

    // Once something touches, the remaining objects are refused before their shapes are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !touched && filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet may also report points that are still a small gap apart; those have a positive
        // distance and do not count as touching.
        if (point.getDistance() <= 0.0f)
            touched = true;
        return 0.0f;
    }
};

btVector3 Unit(const btVector3& v)
{
    return v.length2() > 0 ? v.normalized() : v;
}

}  // namespace

bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) const
{
    const float directionLength = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(maxDistance > 0.0f) || !(directionLength > 1e-6f))
        return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    // The direction need not be a unit vector: (0, 0, 2) with a length of 10 is scaled by 10 / 2 =
    // 5 and ends 10 m away.
    const btVector3 to = ToBt(origin + direction * (length / directionLength));
    ClosestRay ray;
    ray.filter.layerMask = layerMask;
    ray.filter.hitTriggers = hitTriggers;
    bullet_.world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    Collider* collider = BulletWorld::ColliderOf(ray.m_collisionObject, ray.child);
    if (!collider)
        return false;
    // The caller's hit is written only from here on, so a miss leaves it untouched.
    hit.collider = collider;
    hit.point = FromBt(from.lerp(to, ray.m_closestHitFraction));
    hit.normal = FromBt(Unit(ray.normal));
    // The fraction refers to the clamped length, not to maxDistance, so an infinite maxDistance
    // still gives a finite distance.
    hit.distance = ray.m_closestHitFraction * length;
    return true;
}

int PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                               float maxDistance, std::uint32_t layerMask, bool hitTriggers) const
{
    // Cleared before the input checks, so a rejected query also leaves an empty list instead of
    // old hits.
    hits.clear();
    const float directionLength = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 1e-6f))
        return 0;
    AllRays ray;
    ray.filter.layerMask = layerMask;
    ray.filter.hitTriggers = hitTriggers;
    ray.hits = &hits;
    ray.length = std::min(maxDistance, kMaxRayLength);
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + direction * (ray.length / directionLength));
    bullet_.world.rayTest(ray.from, ray.to, ray);
    // Bullet visits objects in no useful order, so the hits are sorted nearest first afterwards.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool PhysicsQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) const
{
    const float directionLength = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 1e-6f) || !(radius > 0.0f))
        return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (length / directionLength));
    const btSphereShape sphere(radius);
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    // Only the origins differ between the two poses: a sphere looks the same however it is turned.
    start.setOrigin(from);
    end.setOrigin(to);
    ClosestSweep sweep(from, to);
    sweep.filter.layerMask = layerMask;
    sweep.filter.hitTriggers = hitTriggers;
    bullet_.world.convexSweepTest(&sphere, start, end, sweep);
    if (!sweep.hasHit())
        return false;
    Collider* collider = BulletWorld::ColliderOf(sweep.m_hitCollisionObject, sweep.child);
    if (!collider)
        return false;
    hit.collider = collider;
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(Unit(sweep.m_hitNormalWorld));
    // This is how far the sphere's centre travels, while the point lies on the surface it meets. A
    // sphere of radius 0.5 aimed straight at a wall 5 m away, with a length of 10, stops at
    // fraction 0.45 and gives 4.5.
    hit.distance = sweep.m_closestHitFraction * length;
    return true;
}

bool PhysicsQueries::CheckSphere(const Vector3& centre, float radius, std::uint32_t layerMask, bool hitTriggers) const
{
    if (!(radius > 0.0f))
        return false;
    btSphereShape sphere(radius);
    // The probe is never added to the world; it lends the contact test a shape and a pose, and
    // both live on the stack until the call returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(ToBt(centre));
    probe.setWorldTransform(at);
    Overlap overlap;
    overlap.filter.layerMask = layerMask;
    overlap.filter.hitTriggers = hitTriggers;
    bullet_.world.contactTest(&probe, overlap);
    return overlap.touched;
}

}  // namespace engine
