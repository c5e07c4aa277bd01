#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

namespace {
constexpr float kMinHalfExtent = 1e-4f;  // metres; Bullet needs a box with some volume
constexpr float kDefaultMargin = 0.04f;  // metres; Bullet's usual collision margin
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale)
{
    const Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(kMinHalfExtent));
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The margin lies inside the box; keep it well below the smallest half extent.
    shape->setMargin(std::min(kDefaultMargin, 0.25f * std::min({half.x, half.y, half.z})));
    return shape;
}

void BoxCollider::FillShapeKey(ShapeKey& key) const
{
    key.values = {center.x, center.y, center.z, size.x, size.y, size.z};
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& type)
{
    DescribeBase(type);
    type.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

}  // namespace engine
