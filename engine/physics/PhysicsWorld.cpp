#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// What a Bullet object's user pointer is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

constexpr float kMaxRayLength = 100000.0f;  // metres; Bullet needs a finite ray
constexpr float kStartsInside = 1e-6f;      // a sweep's hit fraction at which the sphere began inside
constexpr float kMinMass = 1e-7f;           // kilograms

// Bullet damps by v *= (1 - d)^dt; this gives the d for which one step of dt scales the speed by
// 1 - drag * dt (clamped at 0), the usual per-second drag.
btScalar StepDamping(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    const float kept = std::max(0.0f, 1.0f - drag * dt);
    return 1.0f - std::pow(kept, 1.0f / dt);
}

btVector3 LinearFactor(RigidbodyConstraints c)
{
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c)
{
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Bullet's own allocations (arrays made for every new contact pair, shapes, manifolds) go through
// the block pool, so steps allocate nothing once it is warm. Installed before the first Bullet
// object exists and never changed afterwards: memory must go back to the allocator that made it.
void UseBlockPoolForBullet()
{
    static const bool installed = [] {
        btAlignedAllocSetCustom(&BlockPool::AllocateSized, &BlockPool::FreeSized);
        return true;
    }();
    (void)installed;
}

btVector3 ClampLength(const btVector3& v, float maxLength)
{
    const btScalar length = v.length();
    if (maxLength < 0.0f || length <= maxLength)
        return v;
    return v * (maxLength / length);
}

}  // namespace

// --- the Bullet side ---

struct PhysicsWorld::Bullet {
    // Decides which broadphase pairs are looked at (see the trigger rules in the header).
    struct PairFilter : btOverlapFilterCallback {
        const std::array<std::uint32_t, 32>* collides = nullptr;  // the world's layer table

        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
        {
            const auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
            return PhysicsWorld::ShouldPair(o0, o1, *collides);
        }
    };

    // Trigger pairs are tested even when both sides are static or asleep; others as Bullet does.
    // It also keeps the manifolds of trigger pairs apart, so that finding trigger overlaps does not
    // walk the contacts of every resting body. A side's contact response is fixed when its object
    // is made (a collider that turns into a trigger gets a new object), so a manifold's kind is too.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override
        {
            if (!body0->hasContactResponse() || !body1->hasContactResponse())
                return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
            return btCollisionDispatcher::needsCollision(body0, body1);
        }
        btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override
        {
            btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
            if (!body0->hasContactResponse() || !body1->hasContactResponse())
                triggerManifolds.push_back(manifold);
            return manifold;
        }
        void releaseManifold(btPersistentManifold* manifold) override
        {
            const auto found = std::find(triggerManifolds.begin(), triggerManifolds.end(), manifold);
            if (found != triggerManifolds.end()) {
                *found = triggerManifolds.back();
                triggerManifolds.pop_back();
            }
            btCollisionDispatcher::releaseManifold(manifold);
        }

        std::vector<btPersistentManifold*> triggerManifolds;  // owned by the dispatcher's pool
    };

    // Bullet damps and predicts the pose of every dynamic body each step, asleep or not; a body
    // asleep has no velocity and does not move, so only awake ones are worth the work (a thousand
    // resting boxes spent most of their step there). Bodies woken during the step predict their
    // own pose again when they are integrated.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void predictUnconstraintMotion(btScalar timeStep) override
        {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || !body->isActive())
                    continue;
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    };

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    Bullet()
    {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity before every step
        // Static volumes are kept asleep and their bounds updated only when they move.
        world.setForceUpdateAllAabbs(false);
    }
};

// Accepts what a query may report: layer in the mask, triggers only when asked for.
struct PhysicsWorld::RayFilter {
    std::uint32_t layerMask = PhysicsWorld::kAllLayers;
    bool hitTriggers = true;

    bool Accepts(const btCollisionObject* object) const
    {
        if (!object->hasContactResponse() && !hitTriggers)
            return false;
        const GameObject* owner = PhysicsWorld::OwnerOf(object);
        if (!owner)
            return false;
        const int layer = owner->layer();
        return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
    }
};

struct PhysicsWorld::ClosestRay : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    btVector3 normal{0, 0, 0};
    int child = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
};

// Collects every hit into a caller-owned list; keeps the fraction at 1 so nothing is cut off.
struct PhysicsWorld::AllRays : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    const PhysicsWorld* world = nullptr;
    std::vector<RaycastHit>* hits = nullptr;
    btVector3 from{0, 0, 0};
    btVector3 to{0, 0, 0};
    float length = 0.0f;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_collisionObject;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        RaycastHit hit;
        hit.collider = world->ColliderOf(object, child);
        hit.point = FromBt(from.lerp(to, result.m_hitFraction));
        hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
        hit.distance = result.m_hitFraction * length;
        if (hit.collider)
            hits->push_back(hit);
        m_collisionObject = object;  // marks the callback as having hit something
        return m_closestHitFraction;
    }
};

// The closest solid (or, when asked, trigger) object a swept sphere meets, filtered as rays are.
struct PhysicsWorld::ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    RayFilter filter;
    int child = -1;

    using btCollisionWorld::ClosestConvexResultCallback::ClosestConvexResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // Bullet reports a shape the sphere starts in at fraction 0, or not at all, depending on how
        // deep it starts: leave such shapes out always.
        if (result.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Stops at the first object touching the probe, filtered as rays are.
struct PhysicsWorld::Overlap : btCollisionWorld::ContactResultCallback {
    RayFilter filter;
    bool touched = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return !touched && filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        if (point.getDistance() <= 0.0f)
            touched = true;
        return 0.0f;
    }
};

// --- queries ---

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const
{
    const float directionLength = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 1e-6f))
        return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (length / directionLength));
    ClosestRay ray;
    ray.filter.layerMask = layerMask;
    ray.filter.hitTriggers = HitsTriggers(triggers);
    bullet_->world.rayTest(from, to, ray);
    if (!ray.hasHit())
        return false;
    Collider* collider = ColliderOf(ray.m_collisionObject, ray.child);
    if (!collider)
        return false;
    hit.collider = collider;
    hit.point = FromBt(from.lerp(to, ray.m_closestHitFraction));
    hit.normal = FromBt(ray.normal.length2() > 0 ? ray.normal.normalized() : ray.normal);
    hit.distance = ray.m_closestHitFraction * length;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, triggers, ignored);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    hits.clear();
    const float directionLength = glm::length(direction);
    if (!(maxDistance > 0.0f) || !(directionLength > 1e-6f))
        return 0;
    AllRays ray;
    ray.filter.layerMask = layerMask;
    ray.filter.hitTriggers = HitsTriggers(triggers);
    ray.world = this;
    ray.hits = &hits;
    ray.length = std::min(maxDistance, kMaxRayLength);
    ray.from = ToBt(origin);
    ray.to = ToBt(origin + direction * (ray.length / directionLength));
    bullet_->world.rayTest(ray.from, ray.to, ray);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const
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
    start.setOrigin(from);
    end.setOrigin(to);
    ClosestSweep sweep(from, to);
    sweep.filter.layerMask = layerMask;
    sweep.filter.hitTriggers = HitsTriggers(triggers);
    bullet_->world.convexSweepTest(&sphere, start, end, sweep);
    if (!sweep.hasHit())
        return false;
    Collider* collider = ColliderOf(sweep.m_hitCollisionObject, sweep.child);
    if (!collider)
        return false;
    hit.collider = collider;
    hit.point = FromBt(sweep.m_hitPointWorld);
    hit.normal = FromBt(sweep.m_hitNormalWorld.length2() > 0 ? sweep.m_hitNormalWorld.normalized()
                                                               : sweep.m_hitNormalWorld);
    hit.distance = sweep.m_closestHitFraction * length;
    return true;
}

bool PhysicsWorld::CheckSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers) const
{
    if (!(radius > 0.0f))
        return false;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(ToBt(centre));
    probe.setWorldTransform(at);
    Overlap overlap;
    overlap.filter.layerMask = layerMask;
    overlap.filter.hitTriggers = HitsTriggers(triggers);
    bullet_->world.contactTest(&probe, overlap);
    return overlap.touched;
}

bool PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    const auto bitA = static_cast<std::uint32_t>(1u << a);
    const auto bitB = static_cast<std::uint32_t>(1u << b);
    auto set = [ignore](std::uint32_t& mask, std::uint32_t bit) { mask = ignore ? (mask & ~bit) : (mask | bit); };
    set(layerCollides_[static_cast<std::size_t>(a)], bitB);
    set(layerCollides_[static_cast<std::size_t>(b)], bitA);
    // Pairs are filtered when they begin: the objects of both layers are put into the broadphase
    // again, which drops the pairs the table no longer allows and finds those it allows again.
    btCollisionObjectArray& objects = bullet_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const GameObject* owner = OwnerOf(objects[i]);
        if (owner && (owner->layer() == a || owner->layer() == b) && objects[i]->getBroadphaseHandle())
            bullet_->world.refreshBroadphaseProxy(objects[i]);
    }
    return true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return ((layerCollides_[static_cast<std::size_t>(a)] >> b) & 1u) == 0;
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const
{
    if (triggers == QueryTriggerInteraction::UseGlobal)
        return queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// --- the step ---

void PhysicsWorld::SyncTransforms()
{
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        SyncCollider(*colliders_[i]);
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        SyncBody(*bodies_[i], lastDt_, false);
}

void PhysicsWorld::PhysicsStep(Engine&, float dt)
{
    if (!(dt > 0.0f))
        return;
    lastDt_ = dt;
    // Both walks are bound by memory, not work (a resting body is a few compares): each fetches
    // the entries a few places ahead, and their transforms, while it checks the current one.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (i + kAhead < colliders_.size())
            __builtin_prefetch(colliders_[i + kAhead]);
        if (i + kAhead / 2 < colliders_.size())
            __builtin_prefetch(colliders_[i + kAhead / 2]->placement_);
        SyncCollider(*colliders_[i]);
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (i + kAhead < bodies_.size())
            __builtin_prefetch(bodies_[i + kAhead]);
        if (i + kAhead / 2 < bodies_.size())
            __builtin_prefetch(bodies_[i + kAhead / 2]->body_.get());
        SyncBody(*bodies_[i], dt, true);
    }
    // maxSubSteps 0: exactly one step of dt, no interpolation.
    bullet_->world.stepSimulation(dt, 0, dt);
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        if (i + kAhead < bodies_.size())
            __builtin_prefetch(bodies_[i + kAhead]);
        if (i + kAhead / 2 < bodies_.size())
            __builtin_prefetch(bodies_[i + kAhead / 2]->body_.get());
        WriteBack(*bodies_[i]);
    }
    FindOverlaps();
    DispatchTriggerEvents();
}

void PhysicsWorld::SyncCollider(Collider& collider)
{
    const Transform& transform = *collider.placement_;
    if (transform.worldVersion() == collider.syncedVersion_) {
        // Unmoved: only the collider's own parameters can have changed.
        Collider::ShapeKey key = collider.builtKey_;
        collider.FillShapeKey(key);
        key.trigger = collider.isTrigger;
        if (key != collider.builtKey_)
            RebuildCollider(collider);
        return;
    }
    const Collider::ShapeKey key = KeyOf(collider);
    if (key != collider.builtKey_) {
        RebuildCollider(collider);
    } else if (collider.object_) {  // not part of a body
        const Vector3 position = transform.position();
        const Quaternion rotation = transform.rotation();
        if (position != collider.pushedPosition_ || rotation != collider.pushedRotation_)
            PlaceStandalone(collider, position, rotation);
    }
    collider.syncedVersion_ = transform.worldVersion();  // read above, so it is current
}

void PhysicsWorld::SyncBody(Rigidbody& body, float dt, bool step)
{
    btRigidBody& rb = *body.body_;
    if (body.isKinematic != body.builtKinematic_)
        RebuildBody(body);
    else if (body.mass != body.builtMass_)
        UpdateMassProperties(body);

    const Transform& transform = *body.placement_;
    if (!rb.isActive()) {
        const bool changed = body.constraints != body.steppedConstraints_ || body.useGravity != body.steppedGravity_ ||
                             gravity_ != body.steppedWorldGravity_;
        // A transform whose version is the one last found at the written pose has not moved: the
        // pose is not read at all (most of a resting body's step was reading and comparing it).
        if (step && !changed && !body.wakeAtStep_ && transform.worldVersion() == body.restingVersion_) {
            body.asleepBeforeStep_ = true;
            return;
        }
        const bool teleported =
            transform.position() != body.writtenPosition_ || transform.rotation() != body.writtenRotation_;
        if (teleported || changed || body.wakeAtStep_) {
            rb.activate(true);
        } else if (step) {
            body.restingVersion_ = transform.worldVersion();
            body.asleepBeforeStep_ = true;
            return;  // asleep and untouched: nothing to push
        }
    }
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    if (step) {
        body.wakeAtStep_ = false;
        body.asleepBeforeStep_ = false;
        body.steppedConstraints_ = body.constraints;
        body.steppedGravity_ = body.useGravity;
        body.steppedWorldGravity_ = gravity_;
    }
    const bool movePosition = step && body.hasMovePosition_;
    const bool moveRotation = step && body.hasMoveRotation_;
    const Vector3 targetPosition = movePosition ? body.movePosition_ : position;
    const Quaternion targetRotation = moveRotation ? body.moveRotation_ : rotation;
    if (body.isKinematic) {
        // Only the current pose is set: the step derives the velocity that carries the body there.
        rb.setWorldTransform(Pose(targetPosition, targetRotation));
    } else {
        const bool teleported = position != body.writtenPosition_ || rotation != body.writtenRotation_;
        if (teleported || movePosition || moveRotation) {
            const btTransform pose = Pose(targetPosition, targetRotation);
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            bullet_->world.updateSingleAabb(&rb);
            body.writtenPosition_ = position;
            body.writtenRotation_ = rotation;
        }
        body.hasMovePosition_ = body.hasMovePosition_ && !movePosition;
        body.hasMoveRotation_ = body.hasMoveRotation_ && !moveRotation;
    }
    if (!step)
        return;

    const btVector3 linear = LinearFactor(body.constraints);
    const btVector3 angular = AngularFactor(body.constraints);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    if (!body.isKinematic) {
        rb.setGravity(body.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        rb.setDamping(StepDamping(body.drag, dt), StepDamping(body.angularDrag, dt));
        rb.applyCentralForce(ToBt(body.force_));  // Bullet drops the frozen axes
        rb.setLinearVelocity((rb.getLinearVelocity() + ToBt(body.velocityChange_)) * linear);
        rb.setAngularVelocity(ClampLength(rb.getAngularVelocity() * angular, body.maxAngularVelocity));
    }
    body.force_ = Vector3(0.0f);
    body.velocityChange_ = Vector3(0.0f);
    body.preStepPosition_ = FromBt(rb.getWorldTransform().getOrigin());
    body.preStepRotation_ = FromBt(rb.getWorldTransform().getRotation());
}

void PhysicsWorld::WriteBack(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    if (body.asleepBeforeStep_ && !rb.isActive())
        return;  // slept through the step: its pose is the one already written
    Transform& transform = body.transform();
    if (body.isKinematic) {
        // A kinematic body follows its transform, unless MovePosition/MoveRotation moved it.
        if (body.hasMovePosition_)
            transform.setPosition(body.movePosition_);
        if (body.hasMoveRotation_)
            transform.setRotation(body.moveRotation_);
        body.hasMovePosition_ = false;
        body.hasMoveRotation_ = false;
        return;
    }
    btTransform pose = rb.getWorldTransform();
    Vector3 position = FromBt(pose.getOrigin());
    Quaternion rotation = FromBt(pose.getRotation());
    // Frozen axes come back exactly as they were, not merely close.
    const RigidbodyConstraints c = body.constraints;
    if (HasAny(c, RigidbodyConstraints::FreezePositionX))
        position.x = body.preStepPosition_.x;
    if (HasAny(c, RigidbodyConstraints::FreezePositionY))
        position.y = body.preStepPosition_.y;
    if (HasAny(c, RigidbodyConstraints::FreezePositionZ))
        position.z = body.preStepPosition_.z;
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
        rotation = body.preStepRotation_;
    pose = Pose(position, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setAngularVelocity(ClampLength(rb.getAngularVelocity(), body.maxAngularVelocity));

    transform.SetPositionAndRotation(position, rotation);
    body.writtenPosition_ = transform.position();
    body.writtenRotation_ = transform.rotation();
}

// --- shapes and objects ---

Collider::ShapeKey PhysicsWorld::KeyOf(const Collider& collider)
{
    Collider::ShapeKey key;
    collider.FillShapeKey(key);
    key.scale = glm::abs(collider.transform().lossyScale());
    key.trigger = collider.isTrigger;
    return key;
}

bool PhysicsWorld::RefreshShape(Collider& collider)
{
    const Collider::ShapeKey key = KeyOf(collider);
    if (key == collider.builtKey_)
        return false;
    collider.shape_ = collider.CreateShape(key.scale);
    collider.builtKey_ = key;
    return true;
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    if (Rigidbody* body = BodyOnObject(collider.gameObject())) {
        RebuildBody(*body);
        return;
    }
    DropStandalone(collider);
    RefreshShape(collider);
    MakeStandalone(collider);
}

void PhysicsWorld::MakeStandalone(Collider& collider)
{
    if (collider.object_ || !collider.shape_)
        return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    object->setActivationState(ISLAND_SLEEPING);
    collider.object_ = std::move(object);
    const Transform& transform = collider.transform();
    PlaceStandalone(collider, transform.position(), transform.rotation());
    bullet_->world.addCollisionObject(collider.object_.get());
    WakeBodiesNear(*collider.object_);
}

void PhysicsWorld::DropStandalone(Collider& collider)
{
    if (!collider.object_)
        return;
    WakeBodiesNear(*collider.object_);
    bullet_->world.removeCollisionObject(collider.object_.get());
    collider.object_.reset();
}

void PhysicsWorld::PlaceStandalone(Collider& collider, const Vector3& position, const Quaternion& rotation)
{
    const Vector3 offset = collider.ShapeOffset(collider.builtKey_.scale);
    const btTransform pose = Pose(position + rotation * offset, rotation);
    btCollisionObject& object = *collider.object_;
    const bool placed = object.getBroadphaseHandle() != nullptr;
    if (placed)
        WakeBodiesNear(object);  // what rested on it where it was
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    if (placed) {
        bullet_->world.updateSingleAabb(&object);
        WakeBodiesNear(object);  // what it moves into
    }
    collider.pushedPosition_ = position;
    collider.pushedRotation_ = rotation;
}

void PhysicsWorld::RebuildBody(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    if (rb.isInWorld()) {
        WakeBodiesNear(rb);
        bullet_->world.removeRigidBody(&rb);
    }
    for (Collider* member : body.members_)
        member->body_ = nullptr;
    body.members_.clear();
    body.builtKinematic_ = body.isKinematic;

    // Without a dynamic tree the compound is walked child by child: small, and rays through it
    // do not allocate.
    auto compound = std::make_unique<btCompoundShape>(false);
    for (const auto& component : body.gameObject().components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || collider->world_ != this)
            continue;
        const bool member = !collider->isTrigger && (collider->IsConvex() || body.isKinematic);
        if (!member) {
            if (!collider->isTrigger)
                collider->engine().debug.LogWarning("A collider on '" + collider->gameObject().path() +
                                                    "' is not convex and cannot move with a non-kinematic "
                                                    "Rigidbody; it stays a static collider");
            if (KeyOf(*collider) != collider->builtKey_)
                DropStandalone(*collider);  // its object must not outlive the old shape
            RefreshShape(*collider);
            MakeStandalone(*collider);
            continue;
        }
        DropStandalone(*collider);
        RefreshShape(*collider);
        collider->body_ = &body;
        if (!collider->shape_)
            continue;
        const Vector3 offset = collider->ShapeOffset(collider->builtKey_.scale);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), collider->shape_.get());
        body.members_.push_back(collider);
    }
    rb.setCollisionShape(compound.get());
    body.compound_ = std::move(compound);
    UpdateMassProperties(body);
    bullet_->world.addRigidBody(&rb);
    WakeBodiesNear(rb);
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    const int flags = rb.getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.builtMass_ = body.mass;
    // Kinematic bodies stay awake: Bullet derives their push from poses set while they are active.
    rb.forceActivationState(body.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.activate(true);
    if (body.isKinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(flags);
        const float mass = std::max(body.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        if (body.members_.size() == 1 && body.compound_->getChildTransform(0).getOrigin().isZero())
            body.members_[0]->shape_->calculateLocalInertia(mass, inertia);
        else if (!body.members_.empty())
            body.compound_->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
    }
    rb.updateInertiaTensor();
}

Rigidbody* PhysicsWorld::BodyOnObject(const GameObject& object) const
{
    Rigidbody* body = object.GetComponent<Rigidbody>();
    return body && body->world_ == this ? body : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const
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

const GameObject* PhysicsWorld::OwnerOf(const btCollisionObject* object)
{
    if (object->getUserIndex() == kColliderTag)
        return &static_cast<const Collider*>(object->getUserPointer())->gameObject();
    if (object->getUserIndex() == kBodyTag)
        return &static_cast<const Rigidbody*>(object->getUserPointer())->gameObject();
    return nullptr;
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1,
                              const std::array<std::uint32_t, 32>& collides)
{
    auto bodyOf = [](const btCollisionObject* object) -> const Rigidbody* {
        if (object->getUserIndex() == kBodyTag)
            return static_cast<const Rigidbody*>(object->getUserPointer());
        if (object->getUserIndex() != kColliderTag)
            return nullptr;
        const Rigidbody* attached = static_cast<const Collider*>(object->getUserPointer())->attached_.get();
        return attached && attached->world_ ? attached : nullptr;
    };
    const GameObject* owner0 = OwnerOf(o0);
    const GameObject* owner1 = OwnerOf(o1);
    if (!owner0 || !owner1 || owner0 == owner1)
        return false;
    const int layer0 = owner0->layer();
    const int layer1 = owner1->layer();
    if (layer0 >= 0 && layer0 < 32 && layer1 >= 0 && layer1 < 32 &&
        ((collides[static_cast<std::size_t>(layer0)] >> layer1) & 1u) == 0)
        return false;
    const Rigidbody* body0 = bodyOf(o0);
    const Rigidbody* body1 = bodyOf(o1);
    if (body0 && body0 == body1)
        return false;
    if (!o0->hasContactResponse() || !o1->hasContactResponse())
        return body0 || body1;
    return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object)
{
    // Only solid things moving or leaving matter: a trigger pushes nothing.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy || !object.hasContactResponse())
        return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* other) override
        {
            auto* found = static_cast<btCollisionObject*>(other->m_clientObject);
            if (found != self && found->getUserIndex() == kBodyTag && !found->isStaticOrKinematicObject() &&
                !found->isActive())
                found->activate(true);
            return true;
        }
    } waker;
    waker.self = &object;
    bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider.world_)
        return;
    collider.world_ = this;
    collider.placement_ = &collider.transform();
    collider.id_ = nextId_++;
    collider.slot_ = static_cast<int>(colliders_.size());
    collider.attached_ = collider.GetComponentInParent<Rigidbody>();
    colliders_.push_back(&collider);
    RebuildCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (collider.world_ != this)
        return;
    // Overlaps end now: collect them before the collider leaves, deliver once it has left.
    std::vector<Exit> exits;
    for (auto it = overlaps_.begin(); it != overlaps_.end();) {
        if (it->a == &collider || it->b == &collider) {
            exits.push_back({it->key, Ref<Collider>(it->a), Ref<Collider>(it->b), 3});
            it = overlaps_.erase(it);
        } else {
            ++it;
        }
    }
    if (inDispatch_)
        CancelPendingEvents(collider, exits);

    Rigidbody* body = collider.body_;
    DropStandalone(collider);
    const std::size_t slot = static_cast<std::size_t>(collider.slot_);
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    collider.slot_ = -1;
    collider.attached_.Reset();
    if (body)
        RebuildBody(*body);

    for (const Exit& exit : exits) {
        if ((exit.sides & 1) && exit.a && exit.b)
            Deliver(*exit.a, *exit.b, false);
        if ((exit.sides & 2) && exit.a && exit.b)
            Deliver(*exit.b, *exit.a, false);
    }
}

void PhysicsWorld::CancelPendingEvents(Collider& collider, std::vector<Exit>& exits)
{
    for (std::size_t i = dispatching_; i < events_.size(); ++i) {
        TriggerEvent& event = events_[i];
        if (!event.live || (event.a.get() != &collider && event.b.get() != &collider))
            continue;
        const bool current = i == dispatching_;
        if (current && !event.enter)
            continue;  // its exit is being delivered right now
        event.live = false;
        if (event.enter) {
            // An enter not yet delivered (to one side or both) becomes no exit for that side.
            for (Exit& exit : exits) {
                if (exit.key == event.key)
                    exit.sides = current ? event.delivered : 0;
            }
        } else {
            exits.push_back({event.key, event.a, event.b, 3});
        }
    }
}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body.world_)
        return;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, kMinMass), nullptr, nullptr);
    body.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body.body_;
    rb.setUserPointer(&body);
    rb.setUserIndex(kBodyTag);
    body.placement_ = &body.transform();
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& transform = body.transform();
    const btTransform pose = Pose(transform.position(), transform.rotation());
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body.writtenPosition_ = transform.position();
    body.writtenRotation_ = transform.rotation();
    body.world_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    RebuildBody(body);
    if (!body.isKinematic) {
        rb.setLinearVelocity(ToBt(body.velocity_));
        rb.setAngularVelocity(ToBt(body.angularVelocity_));
    }

    // Colliders below the body now move with it: their trigger rules change, so their pairs are
    // looked at again.
    for (Collider* collider : colliders_) {
        Rigidbody* attached = collider->GetComponentInParent<Rigidbody>();
        if (collider->attached_.get() == attached)
            continue;
        collider->attached_ = attached;
        if (collider->object_) {
            DropStandalone(*collider);
            MakeStandalone(*collider);
        }
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    if (body.world_ != this)
        return;
    btRigidBody& rb = *body.body_;
    body.velocity_ = FromBt(rb.getLinearVelocity());
    body.angularVelocity_ = FromBt(rb.getAngularVelocity());
    WakeBodiesNear(rb);  // what rested on it falls
    bullet_->world.removeRigidBody(&rb);
    for (Collider* member : body.members_) {
        member->body_ = nullptr;
        MakeStandalone(*member);
    }
    body.members_.clear();
    const std::size_t slot = static_cast<std::size_t>(body.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    body.body_.reset();
    body.compound_.reset();
    body.world_ = nullptr;
    body.slot_ = -1;
}

// --- triggers ---

std::uint64_t PhysicsWorld::PairKey(const Collider& a, const Collider& b)
{
    return (a.id_ << 32) | (b.id_ & 0xFFFFFFFFu);
}

void PhysicsWorld::FindOverlaps()
{
    found_.clear();
    for (const btPersistentManifold* manifold : bullet_->dispatcher.triggerManifolds) {
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > 0.0f)
                continue;
            Collider* c0 = ColliderOf(o0, point.m_index0);
            Collider* c1 = ColliderOf(o1, point.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            if (c1->id_ < c0->id_)
                std::swap(c0, c1);
            found_.push_back({PairKey(*c0, *c1), c0, c1});
        }
    }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());

    // Enters are pairs new in found_, exits pairs gone from overlaps_; both lists are sorted.
    events_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < overlaps_.size() || j < found_.size()) {
        if (j == found_.size() || (i < overlaps_.size() && overlaps_[i].key < found_[j].key)) {
            events_.push_back({overlaps_[i].key, Ref<Collider>(overlaps_[i].a), Ref<Collider>(overlaps_[i].b), false});
            ++i;
        } else if (i == overlaps_.size() || found_[j].key < overlaps_[i].key) {
            events_.push_back({found_[j].key, Ref<Collider>(found_[j].a), Ref<Collider>(found_[j].b), true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    overlaps_.swap(found_);
}

void PhysicsWorld::DispatchTriggerEvents()
{
    // Callbacks may disable or destroy colliders: RemoveCollider then settles the events not yet
    // delivered, so each side sees an enter and its exit exactly once, in that order.
    inDispatch_ = true;
    for (dispatching_ = 0; dispatching_ < events_.size(); ++dispatching_) {
        if (!events_[dispatching_].live)
            continue;
        Collider* a = events_[dispatching_].a.get();
        Collider* b = events_[dispatching_].b.get();
        const bool enter = events_[dispatching_].enter;
        if (!a || !b)
            continue;
        events_[dispatching_].delivered |= 1;
        Deliver(*a, *b, enter);
        if (!events_[dispatching_].live)
            continue;
        a = events_[dispatching_].a.get();
        b = events_[dispatching_].b.get();
        if (!a || !b)
            continue;
        events_[dispatching_].delivered |= 2;
        Deliver(*b, *a, enter);
    }
    inDispatch_ = false;
    events_.clear();
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool enter)
{
    GameObject& target = self.gameObject();
    const Ref<GameObject> targetAlive(target);
    const Ref<Collider> otherAlive(other);
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->isActiveAndEnabled())
            continue;
        if (enter)
            component->OnTriggerEnter(other);
        else
            component->OnTriggerExit(other);
        if (!targetAlive || !otherAlive)
            return;
    }
}

// --- lifetime ---

PhysicsWorld::PhysicsWorld() : bullet_((UseBlockPoolForBullet(), std::make_unique<Bullet>()))
{
    layerCollides_.fill(kAllLayers);
    bullet_->filter.collides = &layerCollides_;
    overlaps_.reserve(64);
    found_.reserve(64);
    events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld()
{
    // Components outliving the world (they normally leave first) are let go without callbacks.
    for (Rigidbody* body : bodies_) {
        bullet_->world.removeRigidBody(body->body_.get());
        for (Collider* member : body->members_)
            member->body_ = nullptr;
        body->members_.clear();
        body->body_.reset();
        body->compound_.reset();
        body->world_ = nullptr;
        body->slot_ = -1;
    }
    for (Collider* collider : colliders_) {
        DropStandalone(*collider);
        collider->world_ = nullptr;
        collider->slot_ = -1;
        collider->attached_.Reset();
    }
}

}  // namespace engine
