/*
 * Keeps the sun's shadow casters in two depth maps: one holds the still casters and is reused from
 * frame to frame, the other holds still and moving casters together and is filled only in frames
 * that have moving ones. A frame runs Begin, AddCaster for its casters, Finish, then Draw. Finish
 * appends to the shared instance list and records batches as ranges of it, so the buffer given to
 * Draw must hold that same list. Both maps use one view-projection, which lets the still map be
 * copied into the other before the moving casters are drawn.
 */
#include "engine/render/SunShadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"

namespace engine {

namespace {

constexpr float kTurn = 0.9999f;  // cosine of the sun's largest turn before the box follows (0.8 degrees)

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word)
{
    // splitmix64's finaliser over the running hash and the next word.
    hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebull;
    return hash ^ (hash >> 31);
}

}  // namespace

// Levels outside 0..5 are clamped first, so -3 gives 512 and 9 gives 2048.
int SunShadows::SizeFor(int qualityLevel)
{
    const int level = std::clamp(qualityLevel, 0, 5);
    return level <= 1 ? 512 : level <= 3 ? 1024 : 2048;
}

// Hashes the mesh's address and the matrix's exact bits, two floats per word, so the smallest
// change of placement gives another value.
std::uint64_t SunShadows::PlacementHash(const GpuMesh& mesh, const Matrix4& model)
{
    std::uint64_t hash = Mix(0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&mesh)));
    const float* values = glm::value_ptr(model);
    for (int i = 0; i < 16; i += 2) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, values + i, sizeof low);
        std::memcpy(&high, values + i + 1, sizeof high);
        hash = Mix(hash, (static_cast<std::uint64_t>(high) << 32) | low);
    }
    return hash;
}

// Meaningful after Finish, which sets moving_; without moving casters the still map is already
// complete.
GLuint SunShadows::texture() const
{
    return moving_ ? frame_.texture() : still_.texture();
}

bool SunShadows::Create(int size)
{
    // epoxy reports 4.3 as 43, the version that made glCopyImageSubData core. Needs a current GL
    // context.
    copyImage_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    baseInstance_ = GpuMesh::HasBaseInstance();
    stillReady_ = false;
    casters_.reserve(1024);
    batches_.reserve(128);
    stillHashes_.reserve(1024);
    drawnHashes_.reserve(1024);
    return still_.Create(size) && frame_.Create(size);
}

void SunShadows::Release()
{
    still_.Release();
    frame_.Release();
    stillReady_ = false;
}

// --- the CPU half ---

bool SunShadows::Begin(const Vector3& focus, const Vector3& toSun, int size)
{
    casters_.clear();
    batches_.clear();
    if (size != still_.size() && !Create(size)) {
        Release();
        return false;
    }
    if (!still_.texture())
        return false;
    // Compared with where the box was last placed, not with the last frame, so slow drift adds up
    // until the box follows.
    const bool follow = !stillReady_ || glm::distance(focus, boxFocus_) > kSlack || glm::dot(toSun, boxToSun_) < kTurn;
    if (follow) {
        boxFocus_ = focus;
        boxToSun_ = toSun;
        viewProjection_ = BoxViewProjection(focus, toSun);
        box_.From(viewProjection_);
        // The still map was drawn with the old matrix, so it has to be drawn again even if no
        // caster changed.
        stillReady_ = false;
    }
    return true;
}

void SunShadows::AddCaster(const GpuMesh& mesh, const Matrix4& model, bool still, std::uint64_t hash)
{
    // A negative determinant, such as -1 for a scale of (-1, 1, 1), means the triangles' winding
    // is reversed.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    casters_.push_back({&mesh, still, mirrored, hash, model});
}

void SunShadows::Finish(std::vector<GpuInstance>& instances)
{
    // Puts casters that can share a draw next to each other, since the loop below only ever
    // extends the last batch.
    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
        if (a.still != b.still)
            return a.still;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        return a.mirrored < b.mirrored;
    });
    stillHashes_.clear();
    moving_ = false;
    for (const Caster& caster : casters_) {
        if (caster.still)
            stillHashes_.push_back(caster.hash);
        else
            moving_ = true;
        // With 10 instances already listed, three still casters of one mesh, one of them mirrored,
        // become a batch at 10 with count 2 and a batch at 12 with count 1.
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->mesh == caster.mesh && last->still == caster.still && last->mirrored == caster.mirrored)
            ++last->count;
        else
            batches_.push_back({caster.mesh, caster.still, caster.mirrored, instances.size(), 1});
        instances.push_back({caster.model, glm::vec4(1.0f)});
    }
    // Sorted so that the order in which casters were added does not count as a change; duplicates
    // stay, so removing one of two equal casters does.
    std::sort(stillHashes_.begin(), stillHashes_.end());
    // What the still map holds changes only when it is drawn: a frame that is not drawn (the world
    // hidden under the widgets) leaves it to the next one.
    redrawStill_ = !stillReady_ || stillHashes_ != drawnHashes_;
}

Matrix4 SunShadows::BoxViewProjection(const Vector3& focus, const Vector3& toSun) const
{
    // Seen from the sun; snapped to whole texels so that shadows do not shimmer when the box moves.
    const Vector3 up = std::abs(toSun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float texel = 2.0f * kRadius / static_cast<float>(std::max(still_.size(), 1));
    // The eye sits 300 units toward the sun, so the 1..600 depth range below reaches 299 units
    // before the focus and 300 behind it.
    Matrix4 view = glm::lookAtLH(focus + toSun * 300.0f, focus, up);
    Vector3 origin = Vector3(view * glm::vec4(0, 0, 0, 1));
    // Shifts the world's origin onto a texel corner: with a texel of 0.1, an x of 3.27 floors to
    // 3.2, a shift of -0.07. Depth is left alone, as it does not move the texel grid.
    origin = glm::floor(origin / texel) * texel - origin;
    view = glm::translate(Matrix4(1.0f), Vector3(origin.x, origin.y, 0.0f)) * view;
    const Matrix4 projection = glm::orthoLH_NO(-kRadius, kRadius, -kRadius, kRadius, 1.0f, 600.0f);
    return projection * view;
}

// --- the GL half ---

void SunShadows::Draw(const GlProgram& depth, GLuint instanceBuffer, FrameStats& stats)
{
    if (redrawStill_) {
        DrawInto(still_, true, true, false, depth, instanceBuffer, stats);
        ++stillDraws_;
        // The swap records what was just drawn and keeps both vectors' storage; Finish clears the
        // other one before refilling it.
        drawnHashes_.swap(stillHashes_);
        redrawStill_ = false;  // a second draw of the same frame (readying a scene) keeps it
        stillReady_ = true;
    }
    if (!moving_)
        return;
    // Software GL copies the still map with a plain memory copy, far cheaper than drawing it again.
    if (copyImage_ && CopyStillToFrame())
        DrawInto(frame_, false, false, true, depth, instanceBuffer, stats);
    else
        DrawInto(frame_, true, true, true, depth, instanceBuffer, stats);
}

// Draws the chosen kinds of batches into one map. It leaves that map's framebuffer and viewport
// bound, with depth testing on and blending off, so the caller must set its own state afterwards.
void SunShadows::DrawInto(const ShadowMap& map, bool clear, bool stillOnes, bool movingOnes, const GlProgram& depth,
                          GLuint instanceBuffer, FrameStats& stats)
{
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer());
    glViewport(0, 0, map.size(), map.size());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Must come before the clear, because glClear leaves depth untouched while depth writes are
    // masked off.
    glDepthMask(GL_TRUE);
    if (clear)
        glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on steep faces, against surfaces
    // shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    glEnable(GL_CULL_FACE);
    glUseProgram(depth.id());
    glUniformMatrix4fv(depth.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    for (const Batch& batch : batches_) {
        if (batch.still ? !stillOnes : !movingOnes)
            continue;
        // Mirrored instances wind the other way, so the front face flips with them; otherwise
        // culling would drop the wrong side.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        batch.mesh->DrawInstances(instanceBuffer, batch.first, batch.count, baseInstance_);
        ++stats.drawCalls;
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

bool SunShadows::CopyStillToFrame()
{
    // Empties errors left by earlier calls, so that the check below reports only the copy's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    glCopyImageSubData(still_.texture(), GL_TEXTURE_2D, 0, 0, 0, 0, frame_.texture(), GL_TEXTURE_2D, 0, 0, 0, 0,
                       still_.size(), still_.size(), 1);
    if (glGetError() == GL_NO_ERROR)
        return true;
    copyImage_ = false;  // refused once: draw the whole frame map from now on
    return false;
}

}  // namespace engine
