#pragma once
// Draws the loaded scenes with OpenGL 3.3, reading engine state only (game code never calls it):
// the camera (the active object with Camera + CameraBrain), the first RenderSettings and Light,
// MeshRenderers, TerrainColliders' height grids, Water, LineRenderers and ParticleSystems.
//
// A frame has two halves. Collect walks the scenes once (what it looks for is found by the
// components' kind bits, not by casts or searches), culls against the view, and sorts what is left
// into batches: every opaque object with the same mesh and texture is one instanced draw call
// (rocks, trees and grass cost one call each), and the opaque batches go nearest first, so the
// depth test turns away the pixels of what lies behind before they are shaded. Its time is
// FrameStats::renderCpuMs. Submit then hands it to WorldPasses, which issues the GL calls: the
// sun's shadow maps when they need it (SunShadows), the lit batches (the terrain's chunks last,
// with their own program), the sky on the pixels nothing covered, water, blended batches, then
// ribbons and particles. Steady frames
// allocate nothing: lists keep their capacity. The ground's detail, the water's ripples and the
// clouds read one noise picture (NoiseTexture) and the game clock; the water reads its depth from
// the first terrain's height texture (ShaderSources has how each looks).
// The world is drawn at the render scale (SetRenderScale) and stretched to the window when that
// is below 1.
// The first two frames drawn after a scene appears (Engine::scenesCreated moved; a level's
// loading screen is up then; its components set their materials in the second) ready it: every mesh and texture of the scene, inactive objects included,
// is uploaded, and the world is drawn with every program in each state a later frame may ask for
// (plain and graded, into the window and, when the scene has full-screen passes or the scale may
// drop, into the off-screen image, with a speck of each kind of draw the scene lacks), so that the
// software GL driver compiles its shader variants then and the first frame of play costs what
// later ones do. The driver keeps what it compiled for the whole run: a scene readied after
// another costs only what is new to it. A colour grading that is the frame's only full-screen pass is worked into the
// world's shaders (their graded variants) instead of a pass of its own (PostEffects).
// Meshes and the shadow map draw only the faces turned toward the eye (MeshData's winding: through
// the left-handed view a front face runs clockwise); a mirrored placement is a batch of its own
// with the order turned. The sky, water, ribbons and particles show both sides.
// Full-screen passes (ScreenMaterials drawn by the pipeline, copies ImageEffects ask for) run over
// the finished world image before the window's widgets are drawn on top.
//
// Terrains follow their TerrainDetail: no trees beyond treeDistance, and a grid of every
// 2^heightmapMaximumLOD-th sample, in chunks of 32 x 32 cells culled like any mesh; a chunk is
// drawn up to four times coarser where its surface then strays by at most heightmapPixelError
// pixels on screen.
//
// Particles take their colour from a MeshRenderer on the same object (its mesh is then not drawn),
// else a soft dust colour; they fade out over their lifetime.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ImageCopies.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SunShadows.h"
#include "engine/render/TerrainChunks.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldPasses.h"

namespace engine {

class Camera;
class CameraBrain;
class Canvas;
class Component;
class Engine;
class GameObject;
class Light;
class LineRenderer;
class MeshRenderer;
class TerrainCollider;
class TerrainData;
class Transform;
class Water;

class Renderer {
public:
    // Needs a current GL 3.3 core context. False with `error` when a program does not build.
    bool Create(std::string& error);
    void Release();

    // Draws into the window's framebuffer of width x height pixels; fills the renderer's fields of
    // `stats` (renderCpuMs, drawCalls, instances, triangles). Prepare then Present.
    void Draw(Engine& engine, int width, int height, FrameStats& stats);
    // The CPU half alone (scene walk, culling, batching; GL only to upload a mesh or texture seen for
    // the first time): fills renderCpuMs and instances.
    void Prepare(Engine& engine, int width, int height, FrameStats& stats);
    // The GL half alone, drawing what the last Prepare collected: fills drawCalls and triangles.
    void Present(Engine& engine, int width, int height, FrameStats& stats);

    // The world's share of the window's pixels along each side, 0.5..1 (1 at first). Below 1 the
    // world is drawn smaller and stretched to the window; widgets drawn after stay sharp.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Whether the render scale may drop below 1 in this run (true at first): a new scene is then
    // readied for the off-screen image and the stretch too.
    void SetScaleMayDrop(bool mayDrop) { scaleMayDrop_ = mayDrop; }
    // Between Prepare and Present: a plain colour the widgets lay over the whole window before
    // anything else (WidgetPainter::Backdrop; alpha 0 for none). Opaque, it hides the world, which is
    // then not drawn: the window is cleared to it. Translucent, the world's shaders mix it in as
    // they draw, unless a full-screen pass follows them. Frames that ready a new scene draw the
    // world as usual. After Present, backdropShown() says whether the picture holds it.
    void SetBackdrop(const Vector3& colour, float alpha) { backdrop_ = glm::vec4(colour, alpha); }
    bool backdropShown() const { return backdropShown_; }
    // The enabled Canvases on active objects the last Prepare found, in scene order (the loaded
    // scenes, then the persistent one): the widget painter draws these.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // How many times the sun's still shadow map has been drawn (see SunShadows).
    long stillShadowDraws() const { return shadows_.stillDraws(); }

    // The world matrix the renderer places an object with (the camera and everything drawn).
    static Matrix4 WorldMatrix(const Transform& transform);

private:
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        bool transparent;
        bool mirrored;   // the placement turns the faces' order (negative determinant)
        bool terrain;    // a terrain chunk: drawn with the ground's detail
        float distance;  // metres from the camera, for the drawing order
        GpuInstance instance;
    };
    using Batch = WorldPasses::Batch;
    using ViewState = WorldPasses::ViewState;
    using Air = WorldPasses::Air;
    using Ground = WorldPasses::Ground;
    // What the scene walk found on the active objects, before the camera is known.
    struct Found {
        Component* component;
        std::uint32_t kind;      // its one kind bit the walk acted on
        const MeshRenderer* look;  // particles: the MeshRenderer on the same object
    };

    // --- the CPU half ---
    void Collect(Engine& engine, int width, int height);
    void Walk(GameObject& object);
    void Take(Engine& engine, const Found& found);
    bool PlaceCamera(float aspect);
    void ReadAir();
    void AddMesh(Engine& engine, const MeshRenderer& renderer, const Transform& transform);
    void AddTerrain(Engine& engine, TerrainCollider& terrain, const Transform& transform);
    // The terrain's trees, each drawn with the model of its prototype.
    void AddTrees(Engine& engine, const TerrainChunks::Entry& entry, const TerrainData& data, const Transform& transform);
    void AddWater(Engine& engine, const Water& water, const Transform& transform);
    void AddLine(Engine& engine, const LineRenderer& line, const Transform& transform);
    void AddParticles(const ParticleSystem& particles, const MeshRenderer* look);
    // Draws `mesh` at `model` in the lit passes (the caller culled it against the view).
    void PushItem(const GpuMesh& mesh, GLuint texture, const Matrix4& model, const glm::vec4& color,
                  bool terrain = false);
    // Casts the shadow of `mesh` at `model` when the sun's box holds it; `still` when it belongs
    // in the still map (see SunShadows), `hash` its SunShadows::PlacementHash.
    void PushCaster(const GpuMesh& mesh, const Matrix4& model, bool still, std::uint64_t hash);
    bool Visible(const GpuMesh& mesh, const Matrix4& model) const { return view_.frustum.Contains(mesh, model); }
    void BuildBatches();
    static Ground GroundOf(const TerrainChunks::Entry& entry, const TerrainData& data, const Vector3& origin);

    // --- readying a new scene ---
    void Preload(Engine& engine, GameObject& object);
    void AddWarmItems();
    void PresentWarm(Engine& engine, int width, int height, FrameStats& stats);

    // --- the GL half ---
    // Hands what the CPU half collected to the world's passes, drawn into the plan's framebuffer.
    void Submit(const PostEffects::Plan& plan, FrameStats& stats);

    WorldPasses passes_;
    SunShadows shadows_;
    bool shadowsReady_ = false;  // the driver gave the depth maps
    bool shadowsOn_ = false;     // this frame draws and reads shadows
    int shadowSize_ = 0;         // texels a side this frame, from the quality level
    int shadowTaps_ = 4;         // lookups a lit pixel makes this frame, from the quality level
    float seconds_ = 0.0f;       // the game clock for moving water and clouds, wrapped every hour
    Ground ground_{};
    PostEffects post_;
    PostEffects::Plan plan_{};
    ImageCopies copies_;
    float renderScale_ = 1.0f;
    bool scaleMayDrop_ = true;
    bool scenePasses_ = false;  // the scene being readied holds ScreenMaterials or ImageEffects
    glm::vec4 backdrop_{0.0f};  // SetBackdrop's, for the next Present only
    glm::vec4 tint_{0.0f};      // what this frame's world shaders mix in (alpha 0: nothing)
    bool backdropShown_ = false;
    std::uint64_t readiedScenes_ = 0;  // Engine::scenesCreated when the last scene was readied
    bool warming_ = false;             // this frame readies a new scene
    int warmFrames_ = 0;               // frames still to ready it in
    GLuint warmTexture_ = 0;           // a texture of the scene, for the textured programs' warm draw
    MeshLibrary meshes_;
    TextureCache textures_;
    DynamicGeometry dynamic_;  // ribbons and particles
    const GpuMesh* waterMesh_ = nullptr;

    std::unique_ptr<RenderSettings> defaultAir_;  // used when a scene has no RenderSettings
    ViewState view_;
    int viewportHeight_ = 1;  // the window's pixels, for the terrain's level of detail
    Air air_{};
    bool haveCamera_ = false;
    // What the walk found this frame (pointers valid for the frame only).
    CameraBrain* brain_ = nullptr;
    Camera* anyCamera_ = nullptr;
    const RenderSettings* settings_ = nullptr;
    const Light* light_ = nullptr;
    std::vector<Found> found_;
    std::vector<Canvas*> canvases_;
    std::vector<Item> items_;
    std::vector<Batch> batches_;
    std::vector<GpuInstance> instances_;
    std::vector<GpuInstance> water_;
    TerrainChunks terrains_;
};

}  // namespace engine
