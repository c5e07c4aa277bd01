/*
 * Keeps Bullet's world and the engine's components in step. A collider that a Rigidbody on the
 * same object can carry becomes a child of that body's compound shape; the others become static
 * objects of their own. PhysicsStep pushes changed colliders, then bodies, runs one Bullet step,
 * writes poses back and delivers trigger events last. Changes are found by comparing stored copies
 * (shape keys, versions, pushed and written poses), so code that alters Bullet's side must keep
 * those copies current. Registered components sit in two dense arrays and remember their own
 * slots.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// Bullet takes mass 0 to mean a static object, so dynamic bodies are held above it.
constexpr float kMinMass = 1e-7f;           // kilograms

// Bullet damps by v *= (1 - d)^dt; this gives the d for which one step of dt scales the speed by
// 1 - drag * dt (clamped at 0), the usual per-second drag.
btScalar StepDamping(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    // With drag 2 and dt 0.02, kept is 0.96 and the result is 1 - 0.96^50, about 0.87; Bullet's (1
    // - 0.87)^0.02 gives 0.96 back. With drag 60 the inner value would be -0.2, so it is clamped
    // to 0 and the body stops within one step.
    const float kept = std::max(0.0f, 1.0f - drag * dt);
    return 1.0f - std::pow(kept, 1.0f / dt);
}

// Gives 0 for a frozen axis and 1 for a free one, so multiplying a velocity by it removes the
// frozen parts.
btVector3 LinearFactor(RigidbodyConstraints c)
{
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// The same for rotation. Bullet applies the factors about the world's axes, not the body's own.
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
    // The initialiser of a static local runs once, so further worlds leave the allocator alone.
    // The constructor calls this ahead of creating its BulletWorld.
    static const bool installed = [] {
        btAlignedAllocSetCustom(&BlockPool::AllocateSized, &BlockPool::FreeSized);
        return true;
    }();
    (void)installed;
}

btVector3 ClampLength(const btVector3& v, float maxLength)
{
    const btScalar length = v.length();
    // A negative limit means no limit. A zero vector also returns here, before the division by its
    // length. A length of 10 with a limit of 7 is scaled by 0.7.
    if (maxLength < 0.0f || length <= maxLength)
        return v;
    return v * (maxLength / length);
}

}  // namespace

// --- queries ---

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const
{
    return queries_.Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    // The shared path fills in a hit, which this overload throws away.
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, triggers, ignored);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    return queries_.RaycastAll(origin, direction, hits, maxDistance, layerMask, HitsTriggers(triggers));
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const
{
    return queries_.SphereCast(origin, radius, direction, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

bool PhysicsWorld::CheckSphere(const Vector3& centre, float radius, std::uint32_t layerMask,
                               QueryTriggerInteraction triggers) const
{
    return queries_.CheckSphere(centre, radius, layerMask, HitsTriggers(triggers));
}

bool PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    const auto bitA = static_cast<std::uint32_t>(1u << a);
    const auto bitB = static_cast<std::uint32_t>(1u << b);
    // Both rows are changed so the table stays symmetric: ignoring 8 and 10 clears bit 10 in row 8
    // and bit 8 in row 10. When a equals b, the same bit is set or cleared twice, which does no
    // harm.
    auto set = [ignore](std::uint32_t& mask, std::uint32_t bit) { mask = ignore ? (mask & ~bit) : (mask | bit); };
    set(layerCollides_[static_cast<std::size_t>(a)], bitB);
    set(layerCollides_[static_cast<std::size_t>(b)], bitA);
    // Pairs are filtered when they begin: the objects of both layers are put into the broadphase
    // again, which drops the pairs the table no longer allows and finds those it allows again.
    btCollisionObjectArray& objects = bullet_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const GameObject* owner = BulletWorld::OwnerOf(objects[i]);
        // An object without a broadphase handle is not in the world yet and has no pairs to
        // refresh.
        if (owner && (owner->layer() == a || owner->layer() == b) && objects[i]->getBroadphaseHandle())
            bullet_->world.refreshBroadphaseProxy(objects[i]);
    }
    return true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    // An unknown layer counts as not ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    // One row is enough, since IgnoreLayerCollision changes both sides together.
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
    // Passing false pushes poses only: forces, wake requests and MovePosition targets wait for the
    // next real step. The dt is used only when stepping.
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
    // Colliders go first, since a changed one may rebuild its body. The prefetch has two stages
    // because a collider must have arrived, eight places ahead, before its transform pointer can
    // be read cheaply four places ahead.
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
    // Triggers come after the write-back, so the transforms already hold this step's poses, and
    // outside the walks above, whose arrays are reordered when a component is removed.
    triggers_.Find(*bullet_);
    triggers_.Dispatch();
}

void PhysicsWorld::SyncCollider(Collider& collider)
{
    const Transform& transform = *collider.placement_;
    if (transform.worldVersion() == collider.syncedVersion_) {
        // Unmoved: only the collider's own parameters can have changed.
        Collider::ShapeKey key = collider.builtKey_;
        // The copied key keeps its built scale, which cannot have changed while the transform has
        // not. This avoids working out the world scale for each resting collider.
        collider.FillShapeKey(key);
        key.trigger = collider.isTrigger;
        if (key != collider.builtKey_)
            RebuildCollider(collider);
        return;
    }
    // A moved transform may also have a new scale, so the whole key is worked out again.
    const Collider::ShapeKey key = KeyOf(collider);
    if (key != collider.builtKey_) {
        // Rebuilding also places a standalone object at the current pose, so no separate move is
        // needed.
        RebuildCollider(collider);
    } else if (collider.object_) {  // not part of a body
        const Vector3 position = transform.position();
        const Quaternion rotation = transform.rotation();
        // The version can change while the world pose stays the same; comparing poses avoids
        // waking neighbours for nothing.
        if (position != collider.pushedPosition_ || rotation != collider.pushedRotation_)
            PlaceStandalone(collider, position, rotation);
    }
    collider.syncedVersion_ = transform.worldVersion();  // read above, so it is current
}

void PhysicsWorld::SyncBody(Rigidbody& body, float dt, bool step)
{
    btRigidBody& rb = *body.body_;
    // Switching kinematic needs a full rebuild because it decides which colliders may join the
    // compound. A new mass alone leaves the shape as it is.
    if (body.isKinematic != body.builtKinematic_)
        RebuildBody(body);
    else if (body.mass != body.builtMass_)
        UpdateMassProperties(body);

    const Transform& transform = *body.placement_;
    if (!rb.isActive()) {
        // A sleeping body would not notice new constraints or gravity by itself, so these are
        // compared with the values of its last awake step.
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
            // Waking the body lets it go through the full push below, like one that never slept.
            rb.activate(true);
        } else if (step) {
            // The pose was compared in full and matched, so this version lets the next step skip
            // that comparison.
            body.restingVersion_ = transform.worldVersion();
            body.asleepBeforeStep_ = true;
            return;  // asleep and untouched: nothing to push
        }
    }
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    // Wake requests and the stepped copies are updated only in a real step, so a SyncTransforms
    // call in between does not use them up.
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
    // For a kinematic body the interpolation transform is deliberately not set: Bullet measures
    // the velocity from that pose to the new one, so setting both would make it appear at rest.
    if (body.isKinematic) {
        // Only the current pose is set: the step derives the velocity that carries the body there.
        rb.setWorldTransform(Pose(targetPosition, targetRotation));
    } else {
        // An untouched transform still equals the written pose, and then Bullet's own pose is left
        // alone. A difference means that other code moved the transform.
        const bool teleported = position != body.writtenPosition_ || rotation != body.writtenRotation_;
        if (teleported || movePosition || moveRotation) {
            const btTransform pose = Pose(targetPosition, targetRotation);
            rb.setWorldTransform(pose);
            // Both poses are set for a dynamic body, so the jump is not taken for motion.
            rb.setInterpolationWorldTransform(pose);
            bullet_->world.updateSingleAabb(&rb);
            body.writtenPosition_ = position;
            body.writtenRotation_ = rotation;
        }
        // A target is dropped only once it has been applied. A kinematic body keeps its targets
        // until WriteBack, which still has to move the transform to them.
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
        // Bullet turns this acceleration into a force with the current mass, so it has to follow
        // the mass update at the top.
        rb.setGravity(body.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        rb.setDamping(StepDamping(body.drag, dt), StepDamping(body.angularDrag, dt));
        rb.applyCentralForce(ToBt(body.force_));  // Bullet drops the frozen axes
        // Multiplying by the factor also removes speed that a frozen axis had gained before it was
        // frozen.
        rb.setLinearVelocity((rb.getLinearVelocity() + ToBt(body.velocityChange_)) * linear);
        rb.setAngularVelocity(ClampLength(rb.getAngularVelocity() * angular, body.maxAngularVelocity));
    }
    // Cleared for kinematic bodies too; otherwise forces would pile up and act at once when the
    // body turned dynamic.
    body.force_ = Vector3(0.0f);
    body.velocityChange_ = Vector3(0.0f);
    // Taken after any move target was applied, so WriteBack restores a frozen axis to the target
    // and not to the place before it.
    body.preStepPosition_ = FromBt(rb.getWorldTransform().getOrigin());
    body.preStepRotation_ = FromBt(rb.getWorldTransform().getRotation());
}

void PhysicsWorld::WriteBack(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    // Both tests are needed: a body asleep before the step may have been woken during it by a
    // contact, and then its new pose must be written.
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
    // Rotation is restored only when the three axes are frozen together. With one or two frozen,
    // the angular factor alone holds them.
    if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
        rotation = body.preStepRotation_;
    pose = Pose(position, rotation);
    // The corrected pose goes back into Bullet, so the two sides do not drift apart along frozen
    // axes.
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // Contacts in the step can spin a body faster than the limit applied before it, so the limit
    // is applied again.
    rb.setAngularVelocity(ClampLength(rb.getAngularVelocity(), body.maxAngularVelocity));

    transform.SetPositionAndRotation(position, rotation);
    // Read back from the transform instead of copied from the locals, because storing a pose under
    // a parent can round it and SyncBody compares exactly.
    body.writtenPosition_ = transform.position();
    body.writtenRotation_ = transform.rotation();
}

// --- shapes and objects ---

Collider::ShapeKey PhysicsWorld::KeyOf(const Collider& collider)
{
    Collider::ShapeKey key;
    collider.FillShapeKey(key);
    // The sign is dropped, so a mirrored scale of (-2, 1, 1) gives the same key as (2, 1, 1).
    key.scale = glm::abs(collider.transform().lossyScale());
    key.trigger = collider.isTrigger;
    return key;
}

bool PhysicsWorld::RefreshShape(Collider& collider)
{
    const Collider::ShapeKey key = KeyOf(collider);
    if (key == collider.builtKey_)
        return false;
    // Assigning destroys the old shape. Callers must first have dropped the standalone object or
    // taken the body out of the world.
    collider.shape_ = collider.CreateShape(key.scale);
    collider.builtKey_ = key;
    return true;
}

void PhysicsWorld::RebuildCollider(Collider& collider)
{
    // The compound and the inertia depend on the object's colliders together, so one change
    // rebuilds the whole body.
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
    // Does nothing when the object already exists or when no shape could be built, so callers need
    // not check.
    if (collider.object_ || !collider.shape_)
        return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    BulletWorld::TagCollider(*object, collider);
    // Bullet skips a pair when neither side is active. A static object marked as sleeping
    // therefore costs nothing against bodies that sleep on it.
    object->setActivationState(ISLAND_SLEEPING);
    collider.object_ = std::move(object);
    const Transform& transform = collider.transform();
    // Placed before it is added: without a broadphase handle only the pose is set, and adding the
    // object computes its bounds from that pose.
    PlaceStandalone(collider, transform.position(), transform.rotation());
    bullet_->world.addCollisionObject(collider.object_.get());
    WakeBodiesNear(*collider.object_);
}

void PhysicsWorld::DropStandalone(Collider& collider)
{
    if (!collider.object_)
        return;
    // Must come before the removal, which takes away the bounds used for the search.
    WakeBodiesNear(*collider.object_);
    bullet_->world.removeCollisionObject(collider.object_.get());
    collider.object_.reset();
}

void PhysicsWorld::PlaceStandalone(Collider& collider, const Vector3& position, const Quaternion& rotation)
{
    const Vector3 offset = collider.ShapeOffset(collider.builtKey_.scale);
    // The offset turns with the object: (0, 1, 0) under a quarter turn about z becomes (-1, 0, 0)
    // before it is added to the position.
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
    // These hold the transform's pose without the offset, because SyncCollider compares them with
    // the transform.
    collider.pushedPosition_ = position;
    collider.pushedRotation_ = rotation;
}

void PhysicsWorld::RebuildBody(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    if (rb.isInWorld()) {
        // Bodies resting on this one are woken while its bounds still exist.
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
        // Colliders not registered with this world are passed over; one added later triggers its
        // own rebuild.
        if (!collider || collider->world_ != this)
            continue;
        // Triggers stay separate objects, and a non-convex shape joins only a kinematic body.
        const bool member = !collider->isTrigger && (collider->IsConvex() || body.isKinematic);
        if (!member) {
            if (!collider->isTrigger)
                collider->engine().debug.LogWarning("A collider on '" + collider->gameObject().path() +
                                                    "' is not convex and cannot move with a non-kinematic "
                                                    "Rigidbody; it stays a static collider");
            // Compared before RefreshShape updates the key. If nothing changed, the object is kept
            // and MakeStandalone returns at once.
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
        // The child needs no rotation of its own, since collider and body share one object and so
        // one transform.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), collider->shape_.get());
        body.members_.push_back(collider);
    }
    // The body is pointed at the new compound before the assignment below destroys the old one.
    rb.setCollisionShape(compound.get());
    body.compound_ = std::move(compound);
    UpdateMassProperties(body);
    // Added after the mass and flags are set, because Bullet sorts bodies into static and moving
    // ones as they are added.
    bullet_->world.addRigidBody(&rb);
    WakeBodiesNear(rb);
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& body)
{
    btRigidBody& rb = *body.body_;
    // Setting mass 0 makes Bullet mark a body static, so both flags are cleared here and a body
    // can switch in either direction.
    const int flags = rb.getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // The raw mass is stored, not the clamped one: SyncBody compares it with the field, and a mass
    // of 0 would otherwise look changed each time.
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
        // A compound estimates inertia from its bounding box, so a single centred child is asked
        // directly. A sphere of mass 1 and radius 0.5 gives 0.1, where the box would give about
        // 0.17. Without members the inertia stays zero, and Bullet then lets no torque turn the
        // body.
        if (body.members_.size() == 1 && body.compound_->getChildTransform(0).getOrigin().isZero())
            body.members_[0]->shape_->calculateLocalInertia(mass, inertia);
        else if (!body.members_.empty())
            body.compound_->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
    }
    // The mass call stores only local inertia; this derives the world tensor from it and the
    // current orientation.
    rb.updateInertiaTensor();
}

Rigidbody* PhysicsWorld::BodyOnObject(const GameObject& object) const
{
    Rigidbody* body = object.GetComponent<Rigidbody>();
    // A body on the object that is not registered here is treated as absent, so its colliders stay
    // standalone.
    return body && body->world_ == this ? body : nullptr;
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
            // Only sleeping dynamic bodies are woken, and the object itself is passed over.
            if (found != self && BulletWorld::IsBody(*found) && !found->isStaticOrKinematicObject() &&
                !found->isActive())
                found->activate(true);
            // Returning true continues the search through the remaining overlaps.
            return true;
        }
    } waker;
    waker.self = &object;
    bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& collider)
{
    // Adding a collider twice has no effect.
    if (collider.world_)
        return;
    collider.world_ = this;
    collider.placement_ = &collider.transform();
    collider.id_ = nextId_++;
    collider.slot_ = static_cast<int>(colliders_.size());
    // This looks up through the parents as well, unlike body_, which is set only by a body on the
    // same object.
    collider.attached_ = collider.GetComponentInParent<Rigidbody>();
    colliders_.push_back(&collider);
    // Comes last because RebuildBody skips a collider whose world_ is not set yet.
    RebuildCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (collider.world_ != this)
        return;
    // Overlaps end now: collect them before the collider leaves, deliver once it has left.
    const std::vector<TriggerOverlaps::Exit> exits = triggers_.Leave(collider);

    // Remembered now, because the pointer is cleared before the body can be rebuilt.
    Rigidbody* body = collider.body_;
    DropStandalone(collider);
    const std::size_t slot = static_cast<std::size_t>(collider.slot_);
    // The last entry fills the gap: removing slot 1 of five moves entry 4 into slot 1. Removing
    // the last entry assigns it to itself, which is why its own slot is reset only afterwards.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = static_cast<int>(slot);
    colliders_.pop_back();
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    collider.slot_ = -1;
    collider.attached_.Reset();
    // With world_ already cleared, the rebuild leaves this collider out of the new compound.
    if (body)
        RebuildBody(*body);

    TriggerOverlaps::Deliver(exits);
}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body.world_)
        return;
    // Built without motion state or shape: poses are exchanged directly in SyncBody and WriteBack,
    // and RebuildBody supplies the compound.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, kMinMass), nullptr, nullptr);
    body.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body.body_;
    BulletWorld::TagBody(rb, body);
    body.placement_ = &body.transform();
    // Without this flag, adding the body to the world would overwrite the gravity chosen for it in
    // SyncBody.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& transform = body.transform();
    const btTransform pose = Pose(transform.position(), transform.rotation());
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // Recording the starting pose keeps the first sync from taking it for a teleport.
    body.writtenPosition_ = transform.position();
    body.writtenRotation_ = transform.rotation();
    body.world_ = this;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    RebuildBody(body);
    if (!body.isKinematic) {
        // RemoveBody saves the velocities in these fields, so a body that is taken out and added
        // again keeps its speed.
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
        // Only standalone objects need to leave and return; colliders in the compound entered the
        // world with the body just now.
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
    // Saved while the Bullet body still exists, as it is destroyed below.
    body.velocity_ = FromBt(rb.getLinearVelocity());
    body.angularVelocity_ = FromBt(rb.getAngularVelocity());
    WakeBodiesNear(rb);  // what rested on it falls
    bullet_->world.removeRigidBody(&rb);
    for (Collider* member : body.members_) {
        member->body_ = nullptr;
        // The shape is kept, so a former member becomes a static object without being built again.
        MakeStandalone(*member);
    }
    body.members_.clear();
    const std::size_t slot = static_cast<std::size_t>(body.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int>(slot);
    bodies_.pop_back();
    // The Bullet body goes before the compound it points to.
    body.body_.reset();
    body.compound_.reset();
    body.world_ = nullptr;
    body.slot_ = -1;
}

// --- lifetime ---

PhysicsWorld::PhysicsWorld()
    : bullet_((UseBlockPoolForBullet(), std::make_unique<BulletWorld>())), queries_(*bullet_)
{
    // All bits set means that layers collide until told otherwise. The filter holds a pointer to
    // this table, so later changes reach it without another call.
    layerCollides_.fill(kAllLayers);
    bullet_->filter.collides = &layerCollides_;
}

PhysicsWorld::~PhysicsWorld()
{
    // Components outliving the world (they normally leave first) are let go without callbacks.
    for (Rigidbody* body : bodies_) {
        // Bodies are let go before standalone objects, so dropping those finds no body left to
        // wake.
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
        // A cleared world_ marks the component as unregistered, the state that AddCollider
        // expects.
        collider->world_ = nullptr;
        collider->slot_ = -1;
        collider->attached_.Reset();
    }
}

}  // namespace engine
