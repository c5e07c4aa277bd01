/*
 * Keeps the component side of a simulated body, while PhysicsWorld does the stepping. Pose and
 * velocity getters read the Bullet body while one exists and otherwise fall back to the kept
 * values or the transform. Velocity setters reach Bullet at once, but forces and move targets are
 * only stored, with wakeAtStep_ set, for the next step to consume. Enabling registers with the
 * world; disabling, destroying or destructing leaves it. The codec at the end reads the freeze
 * flags from scene data.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

Vector3 Rigidbody::velocity() const
{
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& value)
{
    // Kept even with no body, so a velocity set before joining a world is not lost. For a
    // kinematic body in a world only this copy changes, and velocity() goes on reading Bullet's
    // value.
    velocity_ = value;
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(ToBt(value));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const
{
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& value)
{
    angularVelocity_ = value;
    if (body_ && !isKinematic) {
        body_->setAngularVelocity(ToBt(value));
        body_->activate(true);
    }
}

Vector3 Rigidbody::position() const
{
    return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const
{
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

bool Rigidbody::IsSleeping() const
{
    return body_ && !body_->isActive();
}

void Rigidbody::WakeUp()
{
    if (body_)
        body_->activate(true);
}

void Rigidbody::MovePosition(const Vector3& target)
{
    // A later call before the step replaces the target, unlike AddForce, which sums. The separate
    // flag is needed because any position, the origin included, is a valid target.
    movePosition_ = target;
    hasMovePosition_ = true;
    wakeAtStep_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& target)
{
    moveRotation_ = target;
    hasMoveRotation_ = true;
    wakeAtStep_ = true;
}

// Sorts the input into two sums: newtons in force_ and metres per second in velocityChange_. With
// mass 2, an Acceleration of 3 is stored as 6 N, and an Impulse of 10 as 5 m/s. The mass used is
// the one at the time of the call.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    const float m = std::max(mass, 1e-7f);
    wakeAtStep_ = true;
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        force_ += force * m;
        break;
    case ForceMode::Impulse:
        velocityChange_ += force / m;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += force;
        break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode)
{
    // The physics pose, not the transform's, so an object moved by game code since the last step
    // is still measured from where the body is.
    const Vector3 centre = position();
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        const float distance = Vec3::Distance(centre, explosionPosition);
        if (distance >= explosionRadius)
            return;
        // With radius 10 and distance 4 the falloff is 0.6, so a force of 500 pushes with 300.
        // Bodies at or beyond the radius returned above and are not woken.
        falloff = 1.0f - distance / explosionRadius;
    }
    // Lowering the centre affects only the direction; the falloff has already been computed from
    // the true centre.
    const Vector3 from = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    const Vector3 direction = Vec3::Normalized(centre - from);
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>())
        world->AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (world_)
        world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy()
{
    // Leaving the world clears world_, so this does nothing if OnDisable has already run. The
    // destructor makes the same check, because the world holds raw pointers to its bodies.
    if (world_)
        world_->RemoveBody(*this);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    if (world_)
        world_->RemoveBody(*this);
}

// Scene form of the freeze flags: a number (the sum of the flags), a flag name, or a list of names,
// e.g. ["FreezePositionY", "FreezeRotation"].
template <>
struct FieldCodec<RigidbodyConstraints> {
    static constexpr std::pair<const char*, RigidbodyConstraints> names[] = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll},
    };

    // Adds the named flag to `out` without clearing it, so a list can build up its value; the
    // caller must start from None.
    static bool ReadName(const nlohmann::json& value, RigidbodyConstraints& out, LoadContext& context)
    {
        if (!value.is_string())
            return context.Fail("expected a flag name, got " + std::string(value.type_name()));
        for (const auto& [name, flag] : names) {
            if (value.get<std::string>() == name) {
                out |= flag;
                return true;
            }
        }
        return context.Fail("no such flag \"" + value.get<std::string>() + "\"");
    }

    static bool Read(const nlohmann::json& value, RigidbodyConstraints& out, LoadContext& context)
    {
        if (value.is_number_integer()) {
            const long long bits = value.get<long long>();
            // Rejects bits outside 126: 10 passes as X and Z position (2 + 8), while 1 and 128
            // fail.
            if (bits < 0 || (bits & ~static_cast<long long>(RigidbodyConstraints::FreezeAll)) != 0)
                return context.Fail("no such flags " + value.dump());
            out = static_cast<RigidbodyConstraints>(bits);
            return true;
        }
        // Names collect in a local, so a bad entry leaves `out` untouched. ["FreezePositionY",
        // "FreezeRotation"] gives 4 | 112 = 116, and an empty list gives None.
        RigidbodyConstraints flags = RigidbodyConstraints::None;
        if (value.is_array()) {
            for (const auto& entry : value) {
                if (!ReadName(entry, flags, context))
                    return false;
            }
        } else if (!ReadName(value, flags, context)) {
            return false;
        }
        out = flags;
        return true;
    }
};

void Rigidbody::describe(TypeBuilder<Rigidbody>& type)
{
    type.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
