/*
 * Ties a collider's life to its PhysicsWorld: enabling registers it, and whichever of disabling,
 * destroying or destruction comes first takes it out. The base class supplies an empty shape, key
 * and offset for shapes to override.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const
{
    return GetComponentInParent<Rigidbody>();
}

std::unique_ptr<btCollisionShape> Collider::CreateShape(const Vector3&)
{
    return nullptr;
}

void Collider::FillShapeKey(ShapeKey&) const {}

Vector3 Collider::ShapeOffset(const Vector3&) const
{
    return Vector3(0.0f);
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = engine().GetSystem<PhysicsWorld>())
        world->AddCollider(*this);
}

void Collider::OnDisable()
{
    // world_ is null if the collider never joined a world or has already left it, so repeated
    // exits do nothing.
    if (world_)
        world_->RemoveCollider(*this);
}

void Collider::OnDestroy()
{
    if (world_)
        world_->RemoveCollider(*this);
}

Collider::Collider()
{
    builtKey_.scale = Vector3(-1.0f);  // no real key matches: the first sync builds the shape
}

Collider::~Collider()
{
    if (world_)
        world_->RemoveCollider(*this);
}

}  // namespace engine
