#pragma once
// A capsule collider around `center` (local frame): `height` metres from tip to tip (the caps
// included) along the local axis `direction` (0 = x, 1 = y, 2 = z), `radius` metres thick. A height
// below twice the radius gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void describe(TypeBuilder<CapsuleCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    void FillShapeKey(ShapeKey& key) const override;
    Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
};

}  // namespace engine
