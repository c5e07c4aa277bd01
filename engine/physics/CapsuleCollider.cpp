/*
 * Builds a Bullet capsule from the collider's radius, height and axis under the object's scale,
 * and lists the same parameters for the shape key, so changing one leads to a rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale)
{
    // Any direction outside 0 to 2 falls back to y.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float along = scale[axis];
    // A capsule's cross-section is round, so the larger of the two crosswise scales sets the
    // radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // With radius 0.5, height 2 and scale 1, r is 0.5 and the straight part is 2 - 1 = 1.
    const float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet measures the straight part only, between the centres of the caps.
    const float straight = std::max(std::abs(height) * along - 2.0f * r, 0.0f);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::FillShapeKey(ShapeKey& key) const
{
    key.values = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type)
{
    DescribeBase(type);
    type.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
