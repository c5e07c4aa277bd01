#pragma once
// A sphere collider of `radius` metres around `center` (local frame). A non-uniform scale uses its
// largest axis for the radius.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    static void describe(TypeBuilder<SphereCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    void FillShapeKey(ShapeKey& key) const override;
    Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
};

}  // namespace engine
