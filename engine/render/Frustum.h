#pragma once
// The six planes of a view (a camera's frustum, or the sun's box), normalised so that distances
// are metres, and the bounding-sphere test the renderer culls with.

#include <algorithm>

#include "engine/math/MathTypes.h"
#include "engine/render/GpuMesh.h"

namespace engine {

struct Frustum {
    glm::vec4 planes[6];

    // Gribb & Hartmann: the planes of `viewProjection`; works for orthographic boxes too.
    void From(const Matrix4& viewProjection)
    {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (glm::vec4& plane : planes)
            plane /= glm::length(Vector3(plane));
    }

    // Whether the mesh's bounding sphere, placed by `model`, reaches inside.
    bool Contains(const GpuMesh& mesh, const Matrix4& model) const
    {
        const Vector3 centre = Vector3(model * glm::vec4(mesh.boundsCentre(), 1.0f));
        const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                      glm::length(Vector3(model[2]))});
        const float radius = mesh.boundsRadius() * scale;
        for (const glm::vec4& plane : planes) {
            if (glm::dot(Vector3(plane), centre) + plane.w < -radius)
                return false;
        }
        return true;
    }
};

}  // namespace engine
