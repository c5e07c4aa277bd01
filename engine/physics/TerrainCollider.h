#pragma once
// A height-field collider over the object's position as the grid's origin corner (see TerrainData
// for the layout). Scale stretches the grid and its heights. An empty grid collides with nothing;
// a malformed one is reported in the log and collides with nothing.

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

namespace engine {

class TerrainCollider : public Collider {
public:
    TerrainData terrainData;

    // Replaces the grid; the collider takes it at the next physics step.
    void SetTerrainData(TerrainData data);

    TerrainCollider() { MarkKind(kKindTerrainCollider); }
    static void describe(TypeBuilder<TerrainCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    void FillShapeKey(ShapeKey& key) const override;
    Vector3 ShapeOffset(const Vector3& scale) const override;
    bool IsConvex() const override { return false; }

private:
    // Height range of the last built grid, metres; Bullet centres the field on it.
    float builtMin_ = 0.0f;
    float builtMax_ = 0.0f;
};

template <>
struct ComponentKindOf<TerrainCollider> {
    static constexpr std::uint32_t bit = kKindTerrainCollider;
};

}  // namespace engine
