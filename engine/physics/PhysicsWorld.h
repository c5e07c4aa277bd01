#pragma once
// The physics world: a Bullet dynamics world holding every enabled collider and rigid body of the
// engine's scenes. The app adds it once (engine.AddSystem<PhysicsWorld>()); components find it with
// engine.GetSystem<PhysicsWorld>().
//
// Each fixed step (after FixedUpdate) it
//   1. pushes collider poses, shape changes and game-code teleports of bodies from the transforms,
//      and applies the forces accumulated since the last step; a collider whose transform has not
//      changed (Transform::worldVersion) costs one shape-parameter compare, and a sleeping body
//      that nothing woke costs a pose compare (see Rigidbody for sleeping);
//   2. advances the simulation by exactly one step of the fixed delta time;
//   3. writes the poses of moving bodies back to their transforms;
//   4. reports trigger overlaps that began (OnTriggerEnter) or ended (OnTriggerExit) to every enabled
//      component of both objects.
// A collider that is disabled or destroyed while overlapping reports its exits at once.
//
// Trigger rules: a pair reports only when at least one side is a trigger and at least one side has
// a rigid body (its own or a parent's). Colliders of one object, or of one body, never meet.
// Layers: two objects whose layers are set to ignore each other (IgnoreLayerCollision) neither
// collide nor report triggers; queries still see both.
//
// Ray casts see the poses of the last step (or of the last SyncTransforms call). Neither the step
// nor a ray cast allocates once the world's buffers have grown to the scene's size.
//
// Its parts: BulletWorld (the Bullet objects and the pair rules), PhysicsQueries (rays, sweeps and
// overlap tests) and TriggerOverlaps (the trigger reports); this class keeps the registered
// colliders and bodies and moves poses between them and Bullet.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerOverlaps.h"

class btCollisionObject;

namespace engine {

class BulletWorld;
class GameObject;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Whether ray casts with QueryTriggerInteraction::UseGlobal report trigger volumes.
    bool queriesHitTriggers = true;

    // Acceleration of gravity in m/s², (0, -9.81, 0) by default.
    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& value) { gravity_ = value; }

    // The closest collider along the ray from `origin` (world, metres) in `direction` (any length but
    // zero) within `maxDistance` metres whose object's layer is in `layerMask` (bit 1 << layer).
    // Fills `hit` and returns true, or returns false and leaves `hit` alone.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit& hit) const;
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every collider along the ray, nearest first, written into `hits` (cleared first; the caller
    // owns it and keeps its capacity between calls). Returns the count.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // The closest collider met by a sphere of `radius` metres swept from `origin` along `direction`
    // within `maxDistance` metres (layers and triggers as for Raycast). hit.distance is how far the
    // sphere's centre travelled before touching, hit.point the point touched. A collider the sphere
    // already overlaps or touches at `origin` is not reported (see CheckSphere). Allocates nothing.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const;
    // Whether a sphere of `radius` metres at `centre` overlaps a collider on a layer of `layerMask`.
    // A terrain is a surface: a sphere wholly below it does not overlap it.
    bool CheckSphere(const Vector3& centre, float radius, std::uint32_t layerMask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Objects on layers `a` and `b` (0..31) stop colliding with each other (or start again when
    // `ignore` is false), including triggers; pairs that touch already are dropped at once. Queries
    // are not affected. A layer outside 0..31 is refused with false.
    bool IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Pushes transform poses and shape changes into the world now, so ray casts in the same frame
    // see objects moved since the last step. The step does this by itself.
    void SyncTransforms();

    void PhysicsStep(Engine& engine, float dt) override;

    // Registration, called by colliders and rigid bodies from OnEnable and OnDisable/OnDestroy.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

private:
    static Collider::ShapeKey KeyOf(const Collider& collider);
    bool HitsTriggers(QueryTriggerInteraction triggers) const;

    void SyncCollider(Collider& collider);
    void SyncBody(Rigidbody& body, float dt, bool step);
    void WriteBack(Rigidbody& body);
    void RebuildCollider(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void MakeStandalone(Collider& collider);
    void DropStandalone(Collider& collider);
    bool RefreshShape(Collider& collider);
    void PlaceStandalone(Collider& collider, const Vector3& position, const Quaternion& rotation);
    void UpdateMassProperties(Rigidbody& body);
    // Wakes the sleeping dynamic bodies whose bounds meet `object`'s (a solid one that moves,
    // appears or goes away).
    void WakeBodiesNear(const btCollisionObject& object);
    Rigidbody* BodyOnObject(const GameObject& object) const;

    std::unique_ptr<BulletWorld> bullet_;
    PhysicsQueries queries_;  // over bullet_
    TriggerOverlaps triggers_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerCollides_;  // per layer, the layers it collides with
    float lastDt_ = 0.02f;
    // The world's bookkeeping of registered components; every entry leaves in the same call that
    // disables or destroys its component.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
