#pragma once
// A mesh uploaded to GL: vertex array with the MeshVertex layout (locations 0-3) and room for the
// per-instance attributes (model matrix at 4-7, colour at 8) that the renderer points at its
// instance buffer for each instanced draw (DrawInstances). Bounds are for culling.

#include <epoxy/gl.h>

#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
public:
    static constexpr GLuint kInstanceMatrix = 4;  // four vec4 columns: 4, 5, 6, 7
    static constexpr GLuint kInstanceColor = 8;

    GLuint vao() const { return vao_; }
    GLsizei indexCount() const { return indexCount_; }
    Vector3 boundsCentre() const { return centre_; }
    float boundsRadius() const { return radius_; }  // metres, around boundsCentre
    bool uploaded() const { return vao_ != 0; }

    void Upload(const MeshData& data);
    // Points the instance attributes at `buffer` from `byteOffset` (the VAO must be bound).
    static void PointInstances(GLuint buffer, std::size_t byteOffset);
    // True when the driver draws from a base instance (GL 4.2 or ARB_base_instance); needs a
    // current context.
    static bool HasBaseInstance();
    // Binds the VAO and draws `count` instances from instance `first` of `buffer` (GpuInstances).
    // With `baseInstance` the instance attributes always start at the buffer's start and the draw
    // names its first instance: their layout never changes, so a software driver never builds a
    // new vertex program for a new offset. Without, they are pointed at `first`.
    void DrawInstances(GLuint buffer, std::size_t first, int count, bool baseInstance) const;
    void Release();

    GpuMesh() = default;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh() = default;  // GL objects go with Release, while the context is current

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    GLsizei indexCount_ = 0;
    Vector3 centre_{0.0f};
    float radius_ = 0.0f;
};

// What one instance carries: where it is and its material colour.
struct GpuInstance {
    Matrix4 model;
    glm::vec4 color;
};

}  // namespace engine
