#pragma once
// A box collider: `size` edge lengths centred on `center`, both in metres in the object's local
// frame (scaled by the lossy scale).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    static void describe(TypeBuilder<BoxCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    void FillShapeKey(ShapeKey& key) const override;
    Vector3 ShapeOffset(const Vector3& scale) const override { return center * scale; }
};

}  // namespace engine
