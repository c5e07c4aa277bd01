/*
 * Builds a Bullet sphere from the radius and reports the values the world compares to notice a
 * changed shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale)
{
    // Radius 0.5 under scale (1, 3, 2) gives 1.5 m; the 1e-4 floor keeps a zero radius from
    // collapsing the shape.
    const float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * largest, 1e-4f));
}

void SphereCollider::FillShapeKey(ShapeKey& key) const
{
    key.values = {center.x, center.y, center.z, radius};
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& type)
{
    DescribeBase(type);
    type.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

}  // namespace engine
