#pragma once
// A rigid body moved by the PhysicsWorld. Its shape is made of the solid colliders on the same
// object (a compound when there are several). The world integrates it once per fixed step, writes
// the resulting pose to the transform, and treats a transform changed by game code in between as
// a teleport. Without a PhysicsWorld the body keeps its values but never moves.
//
// Units: metres, seconds, kilograms; angular values in radians per second. The body's origin (and
// centre of mass) is the object's position.
//
// A dynamic body sleeps as Bullet's do: after 2 s below 0.8 m/s and 1 rad/s (with everything it
// touches) it stops being simulated until something wakes it. Setting its velocity, moving it
// (its transform or MovePosition/MoveRotation), adding a force, changing its constraints, gravity
// use or shape, and anything that touches it (a moving body, a collider that moves, appears or
// goes away next to it) wakes it. Kinematic bodies never sleep.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
template <class T>
class TypeBuilder;

// Axes the solver may not move. Position flags freeze world axes of translation (gravity and
// contacts included); rotation flags freeze rotation about world axes.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a)
{
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b)
{
    return a = a | b;
}
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b)
{
    return a = a & b;
}
// True when any of the flags in `flags` is set.
constexpr bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags)
{
    return (value & flags) != RigidbodyConstraints::None;
}

// How AddForce reads its vector.
enum class ForceMode {
    Force = 0,           // newtons, divided by mass, applied over the next step
    Impulse = 1,         // newton-seconds, divided by mass, applied at the next step
    VelocityChange = 2,  // metres per second added at the next step, mass ignored
    Acceleration = 5,    // metres per second squared over the next step, mass ignored
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;                // kilograms; below 1e-7 counts as 1e-7
    float drag = 0.0f;                // linear damping: the speed loses drag * dt of itself each step
    float angularDrag = 0.05f;        // the same for the spin
    float maxAngularVelocity = 7.0f;  // radians per second; the spin is clamped to it
    bool useGravity = true;
    bool isKinematic = false;         // moved only by its transform (or MovePosition), pushes others
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // World velocity in m/s. Setting it takes effect at once (frozen axes are dropped at the step).
    Vector3 velocity() const;
    void setVelocity(const Vector3& value);
    // World angular velocity in rad/s.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& value);
    // The body's pose as the physics world sees it (the transform's until it joins a world).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body to the pose at the next step: a kinematic body travels there (pushing what is
    // in the way), a dynamic one is placed there and keeps its velocity.
    void MovePosition(const Vector3& target);
    void MoveRotation(const Quaternion& target);

    // Whether the body sleeps (see above); WakeUp wakes it now.
    bool IsSleeping() const;
    void WakeUp();

    // Accumulates until the next physics step, which applies the sum once and clears it.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`: full `explosionForce` at the centre, falling linearly to
    // zero at `explosionRadius` metres and nothing beyond (a radius of 0 or less: no falloff). The
    // direction starts from the centre moved down by `upwardsModifier` metres, so a positive value
    // lifts what it hits.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(TypeBuilder<Rigidbody>& type);

    Rigidbody();
    ~Rigidbody() override;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;

    // Values kept while not in a world (and carried into the next one).
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    // Sums of AddForce since the last step: force in newtons, velocity change in m/s.
    Vector3 force_{0.0f};
    Vector3 velocityChange_{0.0f};
    bool wakeAtStep_ = false;              // a force or move asks the next step to wake the body
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0.0f};
    Quaternion moveRotation_ = Quat::identity;

    // Bookkeeping of the world this body is registered with; cleared when it leaves.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> members_;       // colliders in compound_, child order
    Vector3 writtenPosition_{0.0f};        // transform pose after the last write-back
    Quaternion writtenRotation_ = Quat::identity;
    const Transform* placement_ = nullptr;  // this object's own transform, kept for the per-step check
    std::uint64_t restingVersion_ = ~0ull;  // transform's worldVersion when found asleep at the written pose
    Vector3 preStepPosition_{0.0f};        // pose before the step, restored on frozen axes
    Quaternion preStepRotation_ = Quat::identity;
    bool builtKinematic_ = false;
    float builtMass_ = 0.0f;
    // Settings the last step ran with; a change wakes a sleeping body.
    RigidbodyConstraints steppedConstraints_ = RigidbodyConstraints::None;
    bool steppedGravity_ = true;
    Vector3 steppedWorldGravity_{0.0f};
    bool asleepBeforeStep_ = false;
    int slot_ = -1;                        // index in the world's body list
};

}  // namespace engine
