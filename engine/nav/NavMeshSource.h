#pragma once
// The geometry a navigation mesh is built from: one triangle soup in world space (metres, y up).
// CollectFrom gathers it from a scene: terrain height fields and the solid colliders that stay put
// (no rigid body of their own or above them) whose layer is in the mask. Triggers do not block.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class Scene;

class NavMeshSource {
public:
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> indices;     // three per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // A box of `half` extents about `center` in a frame given by `toWorld` (a TRS matrix).
    void AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& half);

    // Appends the active scene geometry of `scene` on layers in `layerMask` (bit 1 << layer).
    void CollectFrom(const Scene& scene, std::uint32_t layerMask);

    // A fingerprint of the geometry, for telling whether a baked mesh still fits its scene.
    std::uint64_t Hash() const;

private:
    int AddVertex(const Vector3& v);
};

}  // namespace engine
