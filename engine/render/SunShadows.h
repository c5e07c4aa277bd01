#pragma once
// The sun's shadows: a box around what the camera looks at, seen from the sun, and two depth maps
// of it, square, of the size the quality level gives (SizeFor).
//
// The still map holds the casters that stay put: terrain chunks, trees, and every mesh whose
// placement has not changed for kSettleFrames drawn frames. It is drawn again only when that set
// changes (a caster moves, appears or goes), when the box moves (the camera's focus strayed more
// than kSlack metres from its centre, or the sun turned) or when the size changes. While casters
// move inside the box (the bird, prey, crows), each frame copies the still map into the frame map
// and draws only those on top. The lit pass reads the frame map then, the still map otherwise.
// Casters are culled against the box alone, not the view, so turning the camera changes nothing.
//
// Each frame: Begin, AddCaster for each caster InBox, Finish (the CPU half), then Draw (GL). A
// frame may stop before Draw (nothing of the world shows): the maps and what they are known to
// hold change only in Draw.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class GlProgram;
struct FrameStats;

class SunShadows {
public:
    static constexpr float kRadius = 70.0f;  // metres of world the box covers around its centre
    static constexpr float kSlack = 12.0f;   // metres the focus may stray before the box follows
    static constexpr int kSettleFrames = 30; // drawn frames a mesh stays put before it joins the still map

    // Texels per side for a quality level 0..5 (levels outside are clamped): 512 up to level 1,
    // 1024 at 2 and 3, 2048 from 4.
    static int SizeFor(int qualityLevel);
    // Identifies a caster's mesh and placement: equal when neither changed.
    static std::uint64_t PlacementHash(const GpuMesh& mesh, const Matrix4& model);

    // The box this frame's casters are culled against and the lit pass reads shadows in.
    const Matrix4& viewProjection() const { return viewProjection_; }
    // The depth map the lit pass reads, after Draw.
    GLuint texture() const;
    // How many times the still map has been drawn since Create.
    long stillDraws() const { return stillDraws_; }

    // Needs a current GL context. False when the driver refuses depth framebuffers.
    bool Create(int size);
    void Release();
    // Forgets what the maps hold (shadows were off, so the next frame starts afresh).
    void Invalidate() { stillReady_ = false; }

    // --- the CPU half ---
    // Starts a frame: `focus` is the world point the box should centre on, `toSun` the unit
    // direction toward the sun, `size` SizeFor the quality level (the maps are made anew when it
    // changes). False when the maps cannot be had (no shadows this frame).
    bool Begin(const Vector3& focus, const Vector3& toSun, int size);
    bool InBox(const GpuMesh& mesh, const Matrix4& model) const { return box_.Contains(mesh, model); }
    // A caster inside the box; `still` when it belongs in the still map, `hash` its PlacementHash.
    void AddCaster(const GpuMesh& mesh, const Matrix4& model, bool still, std::uint64_t hash);
    // Sorts the casters into instanced draws, appending their instances to `instances` (uploaded by
    // the renderer before Draw), and decides which maps to draw.
    void Finish(std::vector<GpuInstance>& instances);

    // --- the GL half ---
    void Draw(const GlProgram& depth, GLuint instanceBuffer, FrameStats& stats);

private:
    struct Caster {
        const GpuMesh* mesh;
        bool still;
        bool mirrored;
        std::uint64_t hash;
        Matrix4 model;
    };
    struct Batch {
        const GpuMesh* mesh;
        bool still;
        bool mirrored;
        std::size_t first;  // into the renderer's instances
        int count;
    };

    Matrix4 BoxViewProjection(const Vector3& focus, const Vector3& toSun) const;
    void DrawInto(const ShadowMap& map, bool clear, bool stillOnes, bool movingOnes, const GlProgram& depth,
                  GLuint instanceBuffer, FrameStats& stats);
    bool CopyStillToFrame();

    ShadowMap still_;
    ShadowMap frame_;
    bool copyImage_ = false;     // the driver copies depth images (GL 4.3 or ARB_copy_image)
    bool baseInstance_ = false;  // GpuMesh::HasBaseInstance
    bool stillReady_ = false;    // still_ holds the casters of drawnHashes_ in the current box
    Vector3 boxFocus_{0.0f};
    Vector3 boxToSun_{0.0f, 1.0f, 0.0f};
    Matrix4 viewProjection_{1.0f};
    Frustum box_{};
    bool redrawStill_ = false;
    bool moving_ = false;        // casters this frame that are not in the still map
    long stillDraws_ = 0;
    std::vector<Caster> casters_;
    std::vector<Batch> batches_;
    std::vector<std::uint64_t> stillHashes_;  // this frame's still casters, sorted
    std::vector<std::uint64_t> drawnHashes_;  // those the still map was drawn with, sorted
};

}  // namespace engine
