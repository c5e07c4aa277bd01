#pragma once
// The Bullet side of the physics world: the dynamics world and the pieces it is made of, with our
// rules for which pairs are looked at (layers, triggers) and the bookkeeping of trigger contacts.
// Included by the physics sources only, like BulletMath.h.
//
// Every Bullet object the world makes stands for a Collider (its own volume) or a Rigidbody (its
// compound of the body's colliders); its user pointer and index say which (TagCollider, TagBody).

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class BulletWorld {
public:
    // Decides which broadphase pairs are looked at (see the trigger rules in PhysicsWorld.h).
    struct PairFilter : btOverlapFilterCallback {
        const std::array<std::uint32_t, 32>* collides = nullptr;  // the physics world's layer table

        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    // Trigger pairs are tested even when both sides are static or asleep; others as Bullet does.
    // It also keeps the manifolds of trigger pairs apart, so that finding trigger overlaps does not
    // walk the contacts of every resting body. A side's contact response is fixed when its object
    // is made (a collider that turns into a trigger gets a new object), so a manifold's kind is too.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
        btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override;
        void releaseManifold(btPersistentManifold* manifold) override;

        std::vector<btPersistentManifold*> triggerManifolds;  // owned by the dispatcher's pool
    };

    // Bullet damps and predicts the pose of every dynamic body each step, asleep or not; a body
    // asleep has no velocity and does not move, so only awake ones are worth the work (a thousand
    // resting boxes spent most of their step there). Bodies woken during the step predict their
    // own pose again when they are integrated.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void predictUnconstraintMotion(btScalar timeStep) override;
    };

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    static void TagCollider(btCollisionObject& object, Collider& collider);
    static void TagBody(btCollisionObject& object, Rigidbody& body);
    static bool IsBody(const btCollisionObject& object);
    // The collider a hit on `object` met: its own, or the member of a body's compound at
    // `childIndex` (-1, or a triangle number of a nested mesh: the body's first). Null for an
    // object of no collider.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // The object of the collider or body that `object` stands for, or null.
    static const GameObject* OwnerOf(const btCollisionObject* object);
    // `collides` holds, per layer, the mask of layers it collides with.
    static bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1,
                           const std::array<std::uint32_t, 32>& collides);

    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

private:
    // The body a collider's object moves with, for the trigger rules: a body's own compound, or
    // the registered body above a standalone collider.
    static const Rigidbody* BodyOf(const btCollisionObject* object);
};

}  // namespace engine
