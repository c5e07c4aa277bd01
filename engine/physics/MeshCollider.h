#pragma once
// A collider made of triangles: `vertices` in metres in the object's local frame, `indices` three
// per triangle. A non-convex mesh is two-sided and fits static colliders and kinematic bodies; with
// `convex` set the collider is the mesh's convex hull and can move with any rigid body. A mesh that
// cannot be built (no triangles, an index out of range) is reported in the log and collides with
// nothing.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    bool convex = false;

    // Replaces the mesh; the collider takes it at the next physics step.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newIndices);

    static void describe(TypeBuilder<MeshCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    void FillShapeKey(ShapeKey& key) const override;
    bool IsConvex() const override { return convex; }
};

}  // namespace engine
