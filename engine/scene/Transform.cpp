/*
 * Converts between the local values stored in each transform and the world values callers ask for.
 * World setters turn their input into parent space and assign the local fields, and that
 * assignment marks the whole subtree stale. World getters go through UpdateWorld, which refreshes
 * stale ancestors first and then this transform. SetParent hands ownership of the game object from
 * one holder to another and can restore the world placement afterwards.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// A zero divisor gives 0 instead of infinity, so an axis flattened by a zero scale maps back to 0:
// (6, 4, 5) / (3, 0, 5) is (2, 0, 1).
Vector3 SafeDivide(const Vector3& a, const Vector3& b)
{
    auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

Vector3 Transform::position() const
{
    UpdateWorld();
    return worldPosition_;
}

void Transform::setPosition(const Vector3& world)
{
    const Transform* up = parent();
    // The parent's inverse undoes its scale too: with the parent at x = 5 and scale 2, world x = 7
    // is stored as local x = 1.
    localPosition = up ? up->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const
{
    UpdateWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& world)
{
    const Transform* up = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps repeated writes from drifting away from unit length.
    localRotation = Quat::Normalize(up ? Quat::Inverse(up->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation)
{
    setPosition(world);
    setRotation(worldRotation);
}

Vector3 Transform::lossyScale() const
{
    UpdateWorld();
    return worldScale_;
}

const Matrix4& Transform::localToWorldMatrix() const
{
    UpdateWorld();
    if (matrixStale_) {
        const Matrix4 translated = glm::translate(Matrix4(1.0f), worldPosition_);
        // The product applies scale first, then rotation, then translation, the same order as
        // TransformPoint. The returned reference is to the cache, so its contents change when a
        // later call rebuilds the matrix.
        localToWorld_ = glm::scale(translated * glm::mat4_cast(worldRotation_), worldScale_);
        matrixStale_ = false;
    }
    return localToWorld_;
}

Vector3 Transform::forward() const
{
    return rotation() * Vec3::forward;
}

Vector3 Transform::right() const
{
    return rotation() * Vec3::right;
}

Vector3 Transform::up() const
{
    return rotation() * Vec3::up;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return position() + rotation() * (lossyScale() * local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    return SafeDivide(Quat::Inverse(rotation()) * (world - position()), lossyScale());
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const
{
    return Quat::Inverse(rotation()) * world;
}

void Transform::RotateAround(const Vector3& axis, float degrees)
{
    // The new turn goes on the left, which makes the axis a world axis. The position is not
    // touched: the object spins in place.
    setRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp)
{
    const Vector3 direction = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (Vec3::SqrMagnitude(direction) > 0.0f)
        setRotation(Quat::LookRotation(direction, worldUp));
}

Transform* Transform::parent() const
{
    GameObject* up = gameObject().parent();
    return up ? &up->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject& self = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    for (GameObject* at = target; at; at = at->parent()) {
        if (at == &self)
            return;  // cannot move an object under itself or its descendants
    }
    if (target == self.parent() && (target || self.scene_))
        return;
    // World values depend on the parent chain, so they must be read before the object is detached.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();

    Scene* scene = target ? target->scene_ : self.scene_;
    // Between detaching and attaching, this pointer is the sole owner of the object.
    std::unique_ptr<GameObject> moved =
        self.parent() ? self.parent()->DetachChild(self) : (self.scene_ ? self.scene_->DetachRoot(self) : nullptr);
    if (!moved)
        return;
    if (self.scene_)
        self.engine().hierarchyChanges += 1;
    if (target)
        target->AttachChild(std::move(moved), -1);
    else if (scene)
        scene->AttachRoot(std::move(moved));

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // World scale is the component-wise product down the chain, so world 6 under a parent of 3
        // becomes local 2.
        localScale = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
    }
    // The comparison comes after the placement is restored, so activation starts from the final
    // position.
    const bool nowActive = self.activeInHierarchy();
    if (self.scene_ && wasActive != nowActive) {
        if (nowActive)
            self.engine().ActivateHierarchy(self);
        else
            self.engine().DeactivateHierarchy(self);
    }
}

int Transform::childCount() const
{
    return gameObject().childCount();
}

Transform& Transform::GetChild(int index) const
{
    return gameObject().GetChild(index).transform();
}

Transform* Transform::Find(std::string_view relativePath) const
{
    GameObject* found = gameObject().FindChild(relativePath);
    return found ? &found->transform() : nullptr;
}

int Transform::GetSiblingIndex() const
{
    return gameObject().siblingIndex();
}

void Transform::SetSiblingIndex(int index)
{
    gameObject().SetSiblingIndex(index);
}

void Transform::MarkWorldStale()
{
    if (worldStale_)
        return;  // its descendants are stale already
    worldStale_ = true;
    // The number rises once per stale period, not once per write: three writes with no read
    // between them add 1. A transform starts out stale, so writes before its first read leave it
    // at 0.
    ++worldVersion_;
    const GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i)
        self.GetChild(i).transform().MarkWorldStale();
}

void Transform::UpdateWorld() const
{
    if (!worldStale_)
        return;
    const Transform* up = parent();
    // The parent must be fresh before this flag is cleared, or a stale parent would have a fresh
    // child and MarkWorldStale would stop too early. With the parent at x = 10 and scale 2, local
    // x = 3 gives world x = 16.
    if (up) {
        // The same arithmetic, in the same order, as walking the parent chain for each read.
        up->UpdateWorld();
        worldPosition_ = up->worldPosition_ + up->worldRotation_ * (up->worldScale_ * localPosition.get());
        worldRotation_ = up->worldRotation_ * localRotation.get();
        worldScale_ = up->worldScale_ * localScale.get();
    } else {
        worldPosition_ = localPosition;
        worldRotation_ = localRotation;
        worldScale_ = localScale;
    }
    worldStale_ = false;
    matrixStale_ = true;
}

}  // namespace engine
