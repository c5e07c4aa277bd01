#pragma once
// Base of every collider shape. While enabled, a collider takes part in the object's PhysicsWorld in
// one of two ways:
// - a solid collider on an object with a Rigidbody becomes part of that body's shape and moves with it;
// - any other collider (static, trigger, or on a child of a body) is its own volume that follows its
//   transform at each physics step.
// Shape sizes are metres in the object's local frame, scaled by the transform's lossy scale.
// Without a PhysicsWorld in the engine a collider is inert.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
template <class T>
class TypeBuilder;

class Collider : public Component {
public:
    // A trigger does not block: it reports OnTriggerEnter/OnTriggerExit to the components of both
    // objects when another collider starts or stops overlapping it (when a rigid body takes part).
    bool isTrigger = false;

    // The rigid body this collider moves with: the one on its own object or the nearest parent's.
    Rigidbody* attachedRigidbody() const;
    // Asks for the shape to be rebuilt at the next physics step; needed only after editing mesh
    // vertices or terrain heights in place (the setters of those classes call it).
    void MarkShapeDirty() { ++revision_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Collider();
    ~Collider() override;

protected:
    // Everything a shape is built from. The world compares it at each physics step and rebuilds the
    // shape when it differs from the key of the last build.
    struct ShapeKey {
        std::array<float, 8> values{};
        std::uint64_t revision = 0;
        Vector3 scale{0.0f};
        bool trigger = false;
        bool operator==(const ShapeKey&) const = default;
    };

    // A new shape in the collider's frame for `scale` (the absolute lossy scale); null when the
    // collider has nothing to build (the bare base class, a malformed mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale);
    // Writes the collider's own parameters into key.values (and key.revision if it has one).
    virtual void FillShapeKey(ShapeKey& key) const;
    // Where the collider's frame sits relative to the object's origin, in metres along the object's
    // axes, for `scale`.
    virtual Vector3 ShapeOffset(const Vector3& scale) const;
    // Whether a moving, non-kinematic rigid body can carry the shape.
    virtual bool IsConvex() const { return true; }

    // Lists isTrigger; each shape's describe calls it first.
    template <class T>
    static void DescribeBase(TypeBuilder<T>& type)
    {
        type.template field<bool>("isTrigger", &T::isTrigger);
    }

    std::uint64_t revision_ = 0;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;
    friend class TriggerOverlaps;

    // Bookkeeping of the world this collider is registered with; cleared when it leaves.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;          // the same-object body whose compound holds shape_
    Ref<Rigidbody> attached_;            // own or parent body when registered; decides trigger reports
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own volume when not part of a body
    ShapeKey builtKey_;
    const Transform* placement_ = nullptr;  // this object's own transform, kept for the per-step check
    std::uint64_t syncedVersion_ = ~0ull;  // transform's worldVersion at the last sync
    Vector3 pushedPosition_{0.0f};       // pose last written into object_
    Quaternion pushedRotation_ = Quat::identity;
    std::uint64_t id_ = 0;               // registration order; orders trigger events deterministically
    int slot_ = -1;                      // index in the world's collider list
};

}  // namespace engine
