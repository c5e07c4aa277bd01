/*
 * Merges placed copies of meshes into one and adds reversed triangles so that surfaces show from
 * both sides.
 */
#include "engine/render/MeshData.h"

namespace engine {

void MeshData::Append(const MeshData& other, const Matrix4& placement)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale; the placement must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (MeshVertex vertex : other.vertices) {
        vertex.position = Vector3(placement * glm::vec4(vertex.position, 1.0f));
        vertex.normal = glm::normalize(normalMatrix * vertex.normal);
        vertices.push_back(vertex);
    }
    // A mirroring placement flips the winding, so triangle 0, 1, 2 is stored as 0, 2, 1 to keep
    // its front side.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
}

void MeshData::AddBackFaces(std::size_t firstIndex)
{
    // Fixed before the loop, which appends to indices and would otherwise process its own output.
    const std::size_t end = indices.size() - (indices.size() - firstIndex) % 3;
    for (std::size_t i = firstIndex; i < end; i += 3) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t corner : {i, i + 2, i + 1}) {
            // Copied, since push_back may move the vertex storage.
            MeshVertex vertex = vertices[indices[corner]];
            vertex.normal = -vertex.normal;
            vertices.push_back(vertex);
        }
        for (std::uint32_t k = 0; k < 3; ++k)
            indices.push_back(base + k);
    }
}

}  // namespace engine
