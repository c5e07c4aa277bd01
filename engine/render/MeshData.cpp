#include "engine/render/MeshData.h"

namespace engine {

void MeshData::Append(const MeshData& other, const Matrix4& placement)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (MeshVertex vertex : other.vertices) {
        vertex.position = Vector3(placement * glm::vec4(vertex.position, 1.0f));
        vertex.normal = glm::normalize(normalMatrix * vertex.normal);
        vertices.push_back(vertex);
    }
    for (std::uint32_t index : other.indices)
        indices.push_back(base + index);
}

}  // namespace engine
