#pragma once
// The GL half of the renderer's frame: the passes that draw the world the CPU half collected, in
// order: the sun's shadow maps when they need it (SunShadows), the lit batches (the terrain's
// chunks last, with their own program), the sky on the pixels nothing covered, water, blended
// batches, then ribbons and particles. Owns the world's programs (WorldPrograms), the noise
// picture the ground, water and clouds read (NoiseTexture), and the one instance buffer every
// batch of a frame reads; everything else it draws it is handed for the call (Frame).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DynamicGeometry.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/NoiseTexture.h"
#include "engine/render/PostEffects.h"
#include "engine/render/SunShadows.h"
#include "engine/render/WorldPrograms.h"

namespace engine {

class WorldPasses {
public:
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture;
        bool transparent;
        bool mirrored;
        bool terrain;       // terrain chunks (WorldPrograms::Lit::terrain)
        bool water;         // drawn with the water's program, after the opaque batches
        float distance;     // metres to its nearest instance (opaque batches go nearest first)
        std::size_t first;  // into the frame's instances
        int count;
    };
    struct ViewState {
        Matrix4 view{1.0f};
        Matrix4 projection{1.0f};
        Matrix4 viewProjection{1.0f};
        Vector3 position{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
        float farClip = 1000.0f;
        float pixelsPerMetre = 1.0f;  // screen pixels a metre across covers at 1 m distance
        Frustum frustum{};
    };
    struct Air {
        Vector3 skyTop, skyHorizon, fogColor, ambient;
        float fogStart, fogEnd;
        Vector3 toSun, sunColor;
        float cloudCover;
        bool shadows;
    };
    // The first terrain drawn this frame, whose heights the water reads its depth from.
    struct Ground {
        GLuint heights = 0;  // TerrainChunks::Entry::heights; 0: no terrain
        glm::vec4 place{0.0f};  // height texture coordinates = world xz * .xy + .zw
        float baseY = 0.0f;     // world height of the grid's zero
    };
    // What one frame's passes read, gathered by the renderer's CPU half. The references are the
    // renderer's own and valid for the call only; nothing here is kept.
    struct Frame {
        bool camera;  // false: the target is only cleared
        const ViewState& view;
        const Air& air;
        const Ground& ground;
        const std::vector<Batch>& batches;
        const std::vector<GpuInstance>& instances;
        DynamicGeometry& dynamic;  // ribbons and particles
        SunShadows& shadows;
        bool shadowsOn;   // this frame draws and reads shadows
        int shadowSize;   // texels a side this frame
        int shadowTaps;   // lookups a lit pixel makes this frame
        GLuint white;     // TextureCache::white: a batch with it is untextured
        float seconds;    // the game clock for moving water and clouds, wrapped every hour
        glm::vec4 tint;   // what the world shaders mix in (alpha 0: nothing)
        const PostEffects::Plan& plan;
    };

    // Draws `frame` into the plan's framebuffer (uploads the instances, draws the shadow maps when
    // they need it, then the world's passes); fills drawCalls and triangles of `stats`.
    void Draw(const Frame& frame, FrameStats& stats);
    // Clears the window's framebuffer of width x height pixels to `colour`, depth too.
    static void Clear(int width, int height, const glm::vec4& colour);

    // Needs a current GL 3.3 core context. False with `error` when a program does not build.
    bool Create(std::string& error);
    void Release();

private:
    void UploadInstances(const std::vector<GpuInstance>& instances);
    void DrawSky(const Frame& frame, FrameStats& stats);
    void DrawBatches(const Frame& frame, bool transparent, FrameStats& stats);
    void DrawWater(const Frame& frame, FrameStats& stats);
    void DrawDynamic(const Frame& frame, FrameStats& stats);
    static void DrawInstanced(const Batch& batch, GLuint instanceBuffer, bool baseInstance);
    void SetLitUniforms(const Frame& frame, const GlProgram& program);
    // The end of every world colour (ShaderSources' Display): the grading table and the tint.
    static void SetDisplay(const Frame& frame, const GlProgram& program);
    // The program's variant for this frame: graded when the grading is folded in (plan.lut).
    static const GlProgram& Pick(const Frame& frame, const GlProgram (&variants)[2])
    {
        return variants[frame.plan.lut ? 1 : 0];
    }
    // The lit programs for this frame's shadow filter.
    const WorldPrograms::Lit& Lit(const Frame& frame) const { return programs_.ForTaps(frame.shadowTaps); }

    WorldPrograms programs_;
    NoiseTexture noise_;
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    bool baseInstance_ = false;  // GpuMesh::HasBaseInstance
    std::size_t instanceCapacity_ = 0;  // instances the GL buffer holds
};

}  // namespace engine
