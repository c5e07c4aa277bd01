/*
 * Collects camera-facing ribbons and particle squares as world-space vertices on the CPU, then
 * uploads them together and draws them. Create comes first; each frame then runs Clear, the Add
 * calls and Draw. Every Add call appends to one shared vertex list and records ranges saying which
 * part to draw, how and with which texture. Ranges are drawn in the order they were added, which
 * matters for blended geometry.
 */
#include "engine/render/DynamicGeometry.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"
#include "engine/render/LineRenderer.h"

namespace engine {

void DynamicGeometry::Create()
{
    // The vertex array remembers which buffer was bound at each glVertexAttribPointer call, so the
    // buffer is bound first. No storage is allocated yet; Draw does that, and resizing keeps the
    // same buffer name, so these pointers stay valid.
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    vertices_.reserve(4096);
    ranges_.reserve(64);
}

void DynamicGeometry::Release()
{
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
    // Zeroing the capacity makes the first Draw after another Create allocate storage for the new,
    // empty buffer.
    vao_ = buffer_ = 0;
    capacity_ = 0;
}

void DynamicGeometry::Clear()
{
    vertices_.clear();
    ranges_.clear();
}

void DynamicGeometry::AddLine(const LineRenderer& line, const Matrix4& model, const Vector3& eye, GLuint texture)
{
    const int count = line.positionCount();
    if (count < 2)
        return;
    const float alpha = line.floats.Get("_Alpha", 1.0f);
    if (alpha <= 0.0f)
        return;
    // Lengths are taken between the untransformed points, so a scale in `model` does not change
    // the texture repeat.
    float total = 0.0f;
    for (int i = 1; i < count; ++i)
        total += glm::length(line.positions[static_cast<std::size_t>(i)] - line.positions[static_cast<std::size_t>(i - 1)]);
    const auto first = static_cast<GLint>(vertices_.size());
    float along = 0.0f;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i > 0)
            along += glm::length(line.positions[at] - line.positions[at - 1]);
        const Vector3 point = Vector3(model * glm::vec4(line.positions[at], 1.0f));
        // The first and last points stand in for their missing neighbour, so the direction is
        // one-sided at the ends and spans both neighbours in between.
        const Vector3 previous = Vector3(model * glm::vec4(line.positions[i > 0 ? at - 1 : at], 1.0f));
        const Vector3 next = Vector3(model * glm::vec4(line.positions[i + 1 < count ? at + 1 : at], 1.0f));
        // When all points coincide the total is 0, and the start width and colour are used instead
        // of dividing by it.
        const float t = total > 0.0f ? along / total : 0.0f;
        // Perpendicular to both the line's direction and the direction to the eye, so the ribbon
        // shows its full width. The cross product vanishes where the line points straight at the
        // eye or the neighbours coincide; world up then replaces it, avoiding a division by zero.
        Vector3 side = glm::cross(next - previous, eye - point);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-6f ? side / sideLength : Vector3(0.0f, 1.0f, 0.0f);
        const float halfWidth = 0.5f * glm::mix(line.startWidth, line.endWidth, t);
        const glm::vec4 color(glm::mix(line.startColor, line.endColor, t),
                              glm::mix(line.startAlpha, line.endAlpha, t) * alpha);
        // Tile counts length, so a 3 unit line runs u from 0 to 3; otherwise u runs from 0 to 1
        // over the whole line.
        const float u = line.textureMode == LineRenderer::TextureMode::Tile ? along : t;
        // Two vertices per point, alternating sides, form the strip: 3 points give 6 vertices and
        // 4 triangles.
        vertices_.push_back({point - side * halfWidth, color, {u, 0.0f}});
        vertices_.push_back({point + side * halfWidth, color, {u, 1.0f}});
    }
    // Each line gets its own range, since a strip continued into the next line would join the two
    // with stray triangles.
    ranges_.push_back({GL_TRIANGLE_STRIP, first, static_cast<GLsizei>(vertices_.size()) - first, texture, false});
}

void DynamicGeometry::AddParticles(const ParticleSystem& particles, const Vector3& tint, float opacity,
                                   const Matrix4& inverseView, GLuint white)
{
    const int count = particles.particleCount();
    if (count == 0)
        return;
    // The scratch list only grows, so it may be longer than needed; only the first `live` entries
    // hold this call's particles.
    if (particles_.size() < static_cast<std::size_t>(count))
        particles_.resize(static_cast<std::size_t>(count));
    const int live = particles.GetParticles(particles_.data(), count);
    // The first two columns of the inverse view are the camera's right and up axes in world space,
    // scaled here to half a square, 0.125 metres.
    const Vector3 right = Vector3(inverseView[0]) * (0.5f * kParticleSize);
    const Vector3 up = Vector3(inverseView[1]) * (0.5f * kParticleSize);
    const auto first = static_cast<GLint>(vertices_.size());
    for (int i = 0; i < live; ++i) {
        const Particle& particle = particles_[static_cast<std::size_t>(i)];
        // At age 1 of a lifetime of 4, life is 0.25 and alpha is 0.75 of the opacity. A lifetime
        // of 0 counts as fully aged, hence invisible.
        const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
        const glm::vec4 color(tint, opacity * std::clamp(1.0f - life, 0.0f, 1.0f));
        const Vector3 corners[4] = {particle.position - right - up, particle.position + right - up,
                                    particle.position + right + up, particle.position - right + up};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles sharing the diagonal from corner 0 to corner 2. Separate triangles, unlike
        // strips, let all the particles go in one draw call: 10 particles are 60 vertices.
        for (int corner : {0, 1, 2, 0, 2, 3})
            vertices_.push_back({corners[corner], color, uvs[corner]});
    }
    ranges_.push_back({GL_TRIANGLES, first, static_cast<GLsizei>(vertices_.size()) - first, white, true});
}

void DynamicGeometry::AddSpecks(const Vector3& at, GLuint white)
{
    const auto first = static_cast<GLint>(vertices_.size());
    // All corners sit at one point with alpha 0, so the triangles have no area.
    for (int corner = 0; corner < 4; ++corner)
        vertices_.push_back({at, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), Vector2(0.0f)});
    ranges_.push_back({GL_TRIANGLE_STRIP, first, 4, white, false});
    // Reuses the first three of the four vertices just added; only the mode and the round flag
    // differ.
    ranges_.push_back({GL_TRIANGLES, first, 3, white, true});
}

void DynamicGeometry::Draw(const GlProgram& unlit, FrameStats& stats)
{
    if (vertices_.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (vertices_.size() > capacity_) {
        // Doubling leaves room, so a slowly growing scene does not reallocate every frame: 3000
        // vertices reserve 6000, and 100 reserve the minimum of 1024. The old contents are lost,
        // which is harmless as the whole list is uploaded next.
        capacity_ = std::max<std::size_t>(vertices_.size() * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    // The sampler reads unit 0, while glBindTexture below acts on the active unit, so unit 0 must
    // be active on entry.
    glUniform1i(unlit.Uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    for (const Range& range : ranges_) {
        glUniform1f(unlit.Uniform("uRound"), range.round ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, range.texture);
        glDrawArrays(range.mode, range.first, range.count);
        ++stats.drawCalls;
    }
}

}  // namespace engine
