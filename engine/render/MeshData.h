#pragma once
// A mesh on the CPU side: triangles over vertices with position, normal, colour and texture
// coordinates, as the primitives, the model reader and the terrain build it before upload.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

struct MeshVertex {
    Vector3 position{0.0f};  // metres, in the mesh's own space
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector3 color{1.0f};     // linear RGB 0..1; multiplied by the material colour
    Vector2 uv{0.0f};
};

// Faces are wound so that cross(b - a, c - a) points out of the solid (glTF's order); the renderer
// culls faces seen from behind, so a face meant to show both ways is there twice, once each way.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    // Appends `other`, moving its vertices by `placement`; a mirroring placement (negative
    // determinant) has its triangles' order turned, so they still face out.
    void Append(const MeshData& other, const Matrix4& placement);
    // Adds a back face behind every triangle from index `firstIndex` on: own vertices with the
    // normal turned, the order reversed.
    void AddBackFaces(std::size_t firstIndex);
    bool empty() const { return indices.empty(); }
};

}  // namespace engine
