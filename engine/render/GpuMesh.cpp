/*
 * Holds one mesh in GL buffers with a bounding sphere, and draws many copies of it in one
 * instanced call. Upload computes the bounds, fills the vertex and index buffers and records the
 * per-vertex layout in a vertex array. The per-instance data stays in a buffer owned by the
 * caller, and DrawInstances points the remaining attributes at it on each call. Uploading, drawing
 * and releasing need a current GL context.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>
#include <utility>

namespace engine {

void GpuMesh::Upload(const MeshData& data)
{
    // Frees the buffers of an earlier upload, whose names would otherwise be overwritten and lost.
    Release();
    Vector3 low(0.0f);
    Vector3 high(0.0f);
    // Starting from the first vertex keeps the origin out of the box of a mesh lying away from it.
    // An empty mesh keeps a zero centre and radius.
    if (!data.vertices.empty())
        low = high = data.vertices.front().position;
    for (const MeshVertex& vertex : data.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    centre_ = 0.5f * (low + high);
    // Half the box's diagonal, which encloses every vertex though it may exceed the tightest
    // sphere: a 2 by 2 by 1 box has diagonal 3 and radius 1.5.
    radius_ = 0.5f * glm::length(high - low);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must happen while vao_ is
    // bound; drawing then needs no separate bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // A matrix attribute takes four consecutive locations, one per column. Divisor 1 advances them
    // once per instance rather than per vertex. Their pointers are left to PointInstances, as the
    // instance buffer is not known yet.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceMatrix + column);
        glVertexAttribDivisor(kInstanceMatrix + column, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribDivisor(kInstanceColor, 1);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(data.indices.size());
}

void GpuMesh::PointInstances(GLuint buffer, std::size_t byteOffset)
{
    // The pointers are written into whichever vertex array is bound, so the caller binds the
    // mesh's own first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kInstanceMatrix + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + column * sizeof(glm::vec4)));
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + offsetof(GpuInstance, color)));
}

bool GpuMesh::HasBaseInstance()
{
    // Epoxy reports the version as ten times major plus minor, so 42 is OpenGL 4.2, where base
    // instance became core.
    return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
}

// Both branches read `count` instances starting at `first`. With first = 10, the base instance
// call keeps the pointers at offset 0 and lets GL skip 10 entries; the other moves the pointers
// forward by 10 GpuInstance sizes. The mesh's vertex array stays bound afterwards.
void GpuMesh::DrawInstances(GLuint buffer, std::size_t first, int count, bool baseInstance) const
{
    glBindVertexArray(vao_);
    if (baseInstance) {
        PointInstances(buffer, 0);
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count,
                                            static_cast<GLuint>(first));
    } else {
        PointInstances(buffer, first * sizeof(GpuInstance));
        glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    }
}

void GpuMesh::Release()
{
    // The three names are created together, so vao_ stands for all of them. Zeroing them
    // afterwards makes a second Release harmless.
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
    indexCount_ = 0;
}

GpuMesh::GpuMesh(GpuMesh&& other) noexcept { *this = std::move(other); }

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept
{
    // Swapping gives each GL name exactly one owner. The target's previous buffers are not deleted
    // here but pass to `other`, which then has to release them.
    std::swap(vao_, other.vao_);
    std::swap(vbo_, other.vbo_);
    std::swap(ibo_, other.ibo_);
    std::swap(indexCount_, other.indexCount_);
    std::swap(centre_, other.centre_);
    std::swap(radius_, other.radius_);
    return *this;
}

}  // namespace engine
