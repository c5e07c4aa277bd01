#pragma once
// The blended geometry built anew each frame: line ribbons turned toward the camera and particle
// billboards, in one vertex buffer drawn range by range with the renderer's unlit program (the
// renderer sets its view, fog and display uniforms; Draw sets the texture and the sprite shape).
// Positions are world metres. Steady frames allocate nothing: the lists keep their capacity.

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

class GlProgram;
class LineRenderer;
struct FrameStats;

class DynamicGeometry {
public:
    static constexpr float kParticleSize = 0.25f;  // metres across

    bool empty() const { return vertices_.empty(); }

    // Needs a current GL context.
    void Create();
    void Release();
    // Forgets the last frame's geometry.
    void Clear();

    // A ribbon along the line's points, placed by `model` (identity for world-space points), its
    // width across the view from `eye`, textured with `texture`. Nothing for fewer than two points
    // or an alpha of 0.
    void AddLine(const LineRenderer& line, const Matrix4& model, const Vector3& eye, GLuint texture);
    // A square of kParticleSize per live particle, facing the view (`inverseView`'s right and up),
    // in `tint` at `opacity`, fading out over its lifetime; soft round sprites of `white`.
    void AddParticles(const ParticleSystem& particles, const Vector3& tint, float opacity,
                      const Matrix4& inverseView, GLuint white);
    // A speck at `at` of each kind (a ribbon's strip, a round sprite), with nothing to show: a new
    // scene's readying draws them so that the driver has built their state.
    void AddSpecks(const Vector3& at, GLuint white);

    // Uploads the frame's vertices and draws every range with `unlit` in use.
    void Draw(const GlProgram& unlit, FrameStats& stats);

    DynamicGeometry() = default;
    DynamicGeometry(const DynamicGeometry&) = delete;
    DynamicGeometry& operator=(const DynamicGeometry&) = delete;

private:
    struct Vertex {
        Vector3 position;
        glm::vec4 color;
        Vector2 uv;
    };
    struct Range {
        GLenum mode;
        GLint first;
        GLsizei count;
        GLuint texture;
        bool round;  // particles: soft round sprites
    };

    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;  // vertices the GL buffer holds
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
    std::vector<Particle> particles_;  // GetParticles' scratch
};

}  // namespace engine
