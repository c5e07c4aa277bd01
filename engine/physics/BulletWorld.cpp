/*
 * Filters candidate pairs, tracks trigger contacts and maps Bullet's objects back to the engine's.
 * TagCollider or TagBody must mark an object before it can pair, because the broadphase filter
 * goes through ShouldPair, which rejects objects without an owner. Pairs that pass reach the
 * dispatcher, which decides whether they are tested and lists the manifolds of trigger pairs until
 * their release. ColliderOf, OwnerOf and BodyOf read the same tags to turn an object into its
 * collider, game object or rigid body.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// What a Bullet object's user pointer is.
constexpr int kColliderTag = 1;
// Bullet starts the user index at -1, so an untagged object matches neither tag.
constexpr int kBodyTag = 2;

}  // namespace

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    // The layer table is dereferenced unchecked, so filter.collides must be set before the first
    // object enters the world.
    return ShouldPair(o0, o1, *collides);
}

bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1)
{
    // The base class drops a pair when both sides are inactive. This branch skips that test but
    // still honours the objects' own ignore rules, asked from both sides.
    if (!body0->hasContactResponse() || !body1->hasContactResponse())
        return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
    return btCollisionDispatcher::needsCollision(body0, body1);
}

btPersistentManifold* BulletWorld::Dispatcher::getNewManifold(const btCollisionObject* body0,
                                                             const btCollisionObject* body1)
{
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    if (!body0->hasContactResponse() || !body1->hasContactResponse())
        triggerManifolds.push_back(manifold);
    return manifold;
}

void BulletWorld::Dispatcher::releaseManifold(btPersistentManifold* manifold)
{
    // The entry must go before the base call gives the manifold back to the pool, or the list
    // would keep a dangling pointer. Overwriting it with the last entry avoids shifting but
    // changes the list's order. Manifolds of solid pairs are not found here and just pass through.
    const auto found = std::find(triggerManifolds.begin(), triggerManifolds.end(), manifold);
    if (found != triggerManifolds.end()) {
        *found = triggerManifolds.back();
        triggerManifolds.pop_back();
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

void BulletWorld::World::predictUnconstraintMotion(btScalar timeStep)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive())
            continue;
        body->applyDamping(timeStep);
        // The prediction goes into the interpolation transform; the body's actual pose stays as it
        // is.
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void BulletWorld::TagCollider(btCollisionObject& object, Collider& collider)
{
    // The void pointer holds the address of the Collider base, whatever the concrete shape, so the
    // casts back to Collider are valid.
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderTag);
}

void BulletWorld::TagBody(btCollisionObject& object, Rigidbody& body)
{
    object.setUserPointer(&body);
    object.setUserIndex(kBodyTag);
}

bool BulletWorld::IsBody(const btCollisionObject& object)
{
    return object.getUserIndex() == kBodyTag;
}

Collider* BulletWorld::ColliderOf(const btCollisionObject* object, int childIndex)
{
    if (object->getUserIndex() == kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag)
        return nullptr;
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    const auto& members = body->members_;
    if (members.empty())
        return nullptr;
    // Shapes nested in a child (a mesh on a kinematic body) report triangle numbers, not children;
    // a single-collider body needs no index at all.
    if (childIndex >= 0 && childIndex < static_cast<int>(members.size()))
        return members[static_cast<std::size_t>(childIndex)];
    return members.front();
}

const GameObject* BulletWorld::OwnerOf(const btCollisionObject* object)
{
    if (object->getUserIndex() == kColliderTag)
        return &static_cast<const Collider*>(object->getUserPointer())->gameObject();
    if (object->getUserIndex() == kBodyTag)
        return &static_cast<const Rigidbody*>(object->getUserPointer())->gameObject();
    return nullptr;
}

bool BulletWorld::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1,
                             const std::array<std::uint32_t, 32>& collides)
{
    const GameObject* owner0 = OwnerOf(o0);
    const GameObject* owner1 = OwnerOf(o1);
    if (!owner0 || !owner1 || owner0 == owner1)
        return false;
    const int layer0 = owner0->layer();
    const int layer1 = owner1->layer();
    // Only layer0's row is read, so the table must be symmetric for the answer not to depend on
    // argument order. For layers 3 and 5, bit 5 of collides[3] decides. Layers outside 0 to 31
    // skip the mask, which also keeps the index and shift in range.
    if (layer0 >= 0 && layer0 < 32 && layer1 >= 0 && layer1 < 32 &&
        ((collides[static_cast<std::size_t>(layer0)] >> layer1) & 1u) == 0)
        return false;
    const Rigidbody* body0 = BodyOf(o0);
    const Rigidbody* body1 = BodyOf(o1);
    if (body0 && body0 == body1)
        return false;
    // A trigger pair needs a registered body on at least one side, though that body may be static,
    // kinematic or asleep.
    if (!o0->hasContactResponse() || !o1->hasContactResponse())
        return body0 || body1;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
}

BulletWorld::BulletWorld()
{
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity before every step
    // Static volumes are kept asleep and their bounds updated only when they move.
    world.setForceUpdateAllAabbs(false);
}

const Rigidbody* BulletWorld::BodyOf(const btCollisionObject* object)
{
    if (object->getUserIndex() == kBodyTag)
        return static_cast<const Rigidbody*>(object->getUserPointer());
    if (object->getUserIndex() != kColliderTag)
        return nullptr;
    const Rigidbody* attached = static_cast<const Collider*>(object->getUserPointer())->attached_.get();
    // A body that has not joined a world counts as none, so a trigger pair cannot rely on it.
    return attached && attached->world_ ? attached : nullptr;
}

}  // namespace engine
