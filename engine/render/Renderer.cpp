/*
 * Turns the loaded scenes into OpenGL draw calls in two steps. Prepare picks the camera, reads the
 * air and walks the object trees into items, water and dynamic vertices, then sorts the items into
 * instanced batches. Present uploads those lists and draws shadows, opaque batches, sky, water,
 * blended batches and lastly lines and particles, with the post passes on top when there are some.
 * The lists are the link between the steps and stay until the next Collect, so Prepare comes
 * first, with the same size. Prepare can also upload terrain meshes, so both need the GL context.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TerrainMesh.h"
#include "engine/render/Water.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float kShadowRadius = 70.0f;   // metres of world the shadow map covers around the focus
constexpr float kParticleSize = 0.25f;   // metres across
constexpr int kTerrainChunkCells = 32;   // a terrain chunk's cells a side: one draw call each

// glUniform calls act on the program in use, so `program` must already be current when either
// overload is called.
void Uniform(const GlProgram& program, const char* name, const Vector3& value)
{
    glUniform3fv(program.Uniform(name), 1, glm::value_ptr(value));
}

void Uniform(const GlProgram& program, const char* name, const Matrix4& value)
{
    // GL_FALSE because glm stores matrices by column, as GL expects them.
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

// The first component of type T on an active object of the loaded scenes.
template <class T>
T* FirstActive(Engine& engine)
{
    return engine.FindObjectOfType<T>();
}

}  // namespace

// Stops at the first program that does not build and leaves its message in `error`; the GL objects
// further down are made only once all programs exist.
bool Renderer::Create(std::string& error)
{
    using namespace ShaderSources;
    if (!lit_.Build({kVersion, kLitInputs, kLitVertex}, {kVersion, kLight, kEncode, kLitFragment}, error) ||
        !vertexLit_.Build({kVersion, kLitInputs, kLight, kEncode, kVertexLitVertex}, {kVersion, kVertexLitFragment},
                          error) ||
        !shadow_.Build({kShadowVertex}, {kShadowFragment}, error) ||
        !sky_.Build({kSkyVertex}, {kVersion, kEncode, kSkyFragment}, error) ||
        !unlit_.Build({kUnlitVertex}, {kVersion, kEncode, kUnlitFragment}, error) ||
        !post_.Create(error))
        return false;
    // A shadow map that cannot be made does not fail Create: ReadAir then keeps air_.shadows false
    // and the world is drawn without shadows.
    shadowMapReady_ = shadowMaps_[0].Create() && shadowMaps_[1].Create();
    defaultAir_ = std::make_unique<RenderSettings>();
    textures_.Create();
    // A core profile draws nothing without a bound vertex array, so the sky, which has no vertex
    // data, gets an empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicBuffer_);
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so
    // dynamicBuffer_ must be bound first. DrawDynamic may later give that buffer new storage; its
    // name stays the same, so this layout stays valid.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
    glBindVertexArray(0);
    // Collect clears these lists without freeing them, so after the first frames they rarely
    // allocate.
    items_.reserve(1024);
    batches_.reserve(128);
    instances_.reserve(1024);
    dynamic_.reserve(4096);
    dynamicRanges_.reserve(64);
    copies_.Reserve(8);
    return true;
}

// Needs the GL context still current. The array and buffer names are set to 0 once deleted, so a
// second call skips them.
void Renderer::Release()
{
    for (auto& terrain : terrains_)
        terrain->Release();
    terrains_.clear();
    meshes_.Release();
    textures_.Release();
    for (ShadowMap& map : shadowMaps_)
        map.Release();
    post_.Release();
    lit_.Release();
    vertexLit_.Release();
    shadow_.Release();
    sky_.Release();
    unlit_.Release();
    for (GLuint* vao : {&emptyVao_, &dynamicVao_}) {
        if (*vao)
            glDeleteVertexArrays(1, vao);
        *vao = 0;
    }
    for (GLuint* buffer : {&instanceBuffer_, &dynamicBuffer_}) {
        if (*buffer)
            glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
    // This pointer leads into meshes_, which was released above; Collect looks the plane up again
    // when it finds null.
    waterMesh_ = nullptr;
}

void Renderer::Draw(Engine& engine, int width, int height, FrameStats& stats)
{
    Prepare(engine, width, height, stats);
    Present(engine, width, height, stats);
}

// The time covers Collect alone. The instance count includes water but not lines and particles,
// which are not instanced.
void Renderer::Prepare(Engine& engine, int width, int height, FrameStats& stats)
{
    const auto start = std::chrono::steady_clock::now();
    Collect(engine, width, height);
    stats.renderCpuMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats.instances = static_cast<int>(instances_.size());
}

void Renderer::Present(Engine& engine, int width, int height, FrameStats& stats)
{
    stats.drawCalls = 0;
    stats.triangles = 0;
    // Begin has to come before Submit because it readies the framebuffer the world is drawn into.
    // Without a camera it is not called, and the bare clear goes straight to the window.
    const bool post = haveCamera_ && post_.Begin(copies_.passes(), width, height, engine.contentRoot, engine.debug);
    Submit(width, height, post ? post_.worldFramebuffer() : 0, stats);
    if (post)
        post_.Finish(stats);
}

Matrix4 Renderer::WorldMatrix(const Transform& transform)
{
    // The one place the renderer reads a placement (a cached localToWorld can replace it here).
    Matrix4 model = glm::translate(Matrix4(1.0f), transform.position()) * glm::mat4_cast(transform.rotation());
    // Scale applies first, then rotation, then translation, so the result never holds shear.
    return glm::scale(model, transform.lossyScale());
}

// --- the CPU half ---

void Renderer::Collect(Engine& engine, int width, int height)
{
    // A window of height 0 would divide by zero, so it gets a square aspect.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // FindCamera reads this height for pixelsPerMetre, so it is set before that call.
    viewportHeight_ = height;
    items_.clear();
    batches_.clear();
    instances_.clear();
    water_.clear();
    dynamic_.clear();
    dynamicRanges_.clear();
    copies_.Clear();
    if (!waterMesh_)
        waterMesh_ = &meshes_.Find("plane", engine.contentRoot, engine.debug).mesh;
    // The air is read even without a camera, since Submit still clears the target to the fog
    // colour.
    haveCamera_ = FindCamera(engine, aspect);
    ReadAir(engine);
    if (!haveCamera_)
        return;
    // The focus lies 0.45 x 70 = 31.5 m ahead of the camera, so more of the 140 m wide shadow box
    // falls in front of it than behind. This needs the sun direction from ReadAir and must be done
    // before the walk, as PushItem tests casters against sun_.planes.
    sun_.focus = view_.position + view_.forward * (0.45f * kShadowRadius);
    sun_.viewProjection = LightViewProjection();
    PlanesOf(sun_.viewProjection, sun_.planes);
    // AddTerrain marks the terrains it meets during the walk; those still false afterwards are
    // released by DropLostTerrains.
    terrainSeen_.assign(terrains_.size(), false);
    for (const auto& scene : engine.loadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i)
            Walk(engine, scene->GetRoot(i));
    }
    Scene& persistent = engine.persistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i)
        Walk(engine, persistent.GetRoot(i));
    DropLostTerrains();
    BuildBatches();
}

// Prefers the camera on the CameraBrain's object and falls back to the first Camera found. False
// leaves view_ as it was, and Collect stops there.
bool Renderer::FindCamera(Engine& engine, float aspect)
{
    CameraBrain* brain = FirstActive<CameraBrain>(engine);
    Camera* camera = brain ? brain->gameObject().GetComponent<Camera>() : nullptr;
    if (!camera)
        camera = FirstActive<Camera>(engine);
    if (!camera)
        return false;
    // The camera's placement without its scale.
    Matrix4 placement = WorldMatrix(camera->gameObject().transform());
    // Scale left in the axes would stretch the view and spoil the distances measured with it.
    for (int axis = 0; axis < 3; ++axis)
        placement[axis] = glm::vec4(glm::normalize(Vector3(placement[axis])), 0.0f);
    view_.position = Vector3(placement[3]);
    view_.forward = Vector3(placement[2]);
    // The view matrix is the inverse of the camera's placement. In the projection below, the near
    // plane is held at 0.01 m or more, because a near plane of 0 would give all points the same
    // depth.
    view_.view = glm::inverse(placement);
    // The engine is left-handed (z forward): the projection maps +z into the screen.
    view_.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect,
                                             std::max(camera->nearClipPlane, 0.01f), camera->farClipPlane);
    view_.farClip = camera->farClipPlane;
    view_.viewProjection = view_.projection * view_.view;
    PlanesOf(view_.viewProjection, view_.planes);
    // Pixels covered by one metre at a distance of one metre; divide by the distance for anything
    // farther. With a 60 degree field of view and 1080 rows it is 1.732 x 540, about 935, so a
    // metre at 100 m covers about 9 pixels.
    view_.pixelsPerMetre = view_.projection[1][1] * 0.5f * static_cast<float>(std::max(viewportHeight_, 1));
    return true;
}

// Copies the settings into air_, which the rest of the frame reads instead of the components.
void Renderer::ReadAir(Engine& engine)
{
    const RenderSettings* settings = FirstActive<RenderSettings>(engine);
    if (!settings)
        settings = defaultAir_.get();
    air_.skyTop = settings->skyTopColor;
    air_.skyHorizon = settings->skyHorizonColor;
    air_.fogColor = settings->fogColor;
    air_.fogStart = settings->fogStart;
    air_.fogEnd = settings->fogEnd;
    air_.ambient = settings->ambientColor;
    const Light* light = FirstActive<Light>(engine);
    // Only the first light found counts: when it is disabled the built-in sun takes over, with no
    // search for another light.
    if (light && light->enabled()) {
        // A light shines along its forward axis, so the direction toward the sun is the opposite
        // one.
        air_.toSun = -light->gameObject().transform().forward();
        air_.sunColor = light->color * light->intensity;
        air_.shadows = light->shadows && shadowMapReady_;
    } else {
        air_.toSun = glm::normalize(Vector3(0.3f, 0.8f, -0.4f));
        air_.sunColor = Vector3(0.9f);
        air_.shadows = false;
    }
}

// Visits an object and then its children, depth first. An inactive object hides its whole subtree,
// while a disabled component hides just itself.
void Renderer::Walk(Engine& engine, GameObject& object)
{
    if (!object.activeSelf())
        return;
    const Transform& transform = object.transform();
    // These two wait until all components have been seen, because a particle system changes what
    // the MeshRenderer means: it then supplies tint and opacity, and its mesh is not drawn. With
    // several of a kind, the last enabled one wins.
    const MeshRenderer* look = nullptr;
    const ParticleSystem* particles = nullptr;
    for (const auto& component : object.components()) {
        if (!component->enabled())
            continue;
        Component* c = component.get();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c))
            look = mesh;
        else if (auto* system = dynamic_cast<ParticleSystem*>(c))
            particles = system;
        else if (auto* terrain = dynamic_cast<TerrainCollider*>(c))
            AddTerrain(engine, *terrain, transform);
        else if (auto* water = dynamic_cast<Water*>(c))
            AddWater(engine, *water, transform);
        else if (auto* line = dynamic_cast<LineRenderer*>(c))
            AddLine(engine, *line, transform);
        else if (auto* material = dynamic_cast<ScreenMaterial*>(c)) {
            // Screen passes are gathered in the order of the walk, so moving an object in the
            // hierarchy can change the order in which its passes are copied.
            if (material->pipelinePass)
                copies_.Copy(*material);
        } else if (auto* effect = dynamic_cast<ImageEffect*>(c))
            effect->OnRenderImage(copies_);
    }
    if (particles)
        AddParticles(engine, *particles, look);
    else if (look)
        AddMesh(engine, *look, transform);
    for (int i = 0; i < object.childCount(); ++i)
        Walk(engine, object.GetChild(i));
}

// Culls first, so an object out of view costs no texture lookup.
void Renderer::AddMesh(Engine& engine, const MeshRenderer& renderer, const Transform& transform)
{
    const MeshLibrary::Entry& entry = meshes_.Find(renderer.mesh, engine.contentRoot, engine.debug);
    const Matrix4 model = WorldMatrix(transform);
    if (!Visible(entry.mesh, model))
        return;
    const float alpha = renderer.colorAlpha * renderer.floats.Get("_Alpha", 1.0f);
    if (alpha <= 0.0f)
        return;
    // A mesh entry flagged standIn is drawn in opaque magenta without its texture, ignoring the
    // renderer's own colour and alpha, so that it stands out.
    const glm::vec4 color = entry.standIn ? kMagenta : glm::vec4(renderer.color, alpha);
    const GLuint texture = entry.standIn ? textures_.white() : textures_.Find(renderer.texture, engine.contentRoot, engine.debug);
    PushItem(entry.mesh, texture, model, color, renderer.castShadows);
}

// Keeps one TerrainEntry of uploaded chunks per collider and reuses it from frame to frame.
// Entries are held by pointer, so the chunk addresses stored in items_ stay valid when terrains_
// grows.
void Renderer::AddTerrain(Engine& engine, TerrainCollider& terrain, const Transform& transform)
{
    const TerrainData& data = terrain.terrainData;
    if (!data.IsValid())
        return;
    TerrainEntry* entry = nullptr;
    for (std::size_t i = 0; i < terrains_.size(); ++i) {
        if (terrains_[i]->owner.get() == &terrain) {
            entry = terrains_[i].get();
            terrainSeen_[i] = true;
        }
    }
    if (!entry) {
        terrains_.push_back(std::make_unique<TerrainEntry>());
        terrainSeen_.push_back(true);
        entry = terrains_.back().get();
        entry->owner = Ref<TerrainCollider>(terrain);
    }
    const int lod = TerrainMesh::StepOf(data.resolution, data.detail.heightmapMaximumLOD);
    // Chunks are rebuilt only when the heights or the level of detail change; moving the object
    // merely changes the model matrix.
    if (entry->chunks.empty() || entry->revision != data.revision || entry->heightCount != data.heights.size() ||
        entry->lod != lod) {
        UploadChunks(*entry, data);
        entry->lod = lod;
        entry->revision = data.revision;
        entry->heightCount = data.heights.size();
        entry->size = data.size();
    }
    // The object's position is the grid's origin corner.
    const Matrix4 model = WorldMatrix(transform);
    for (const TerrainChunk& chunk : entry->chunks) {
        if (!Visible(chunk.levels[0], model))
            continue;
        // The coarsest level whose surface strays by at most heightmapPixelError on screen.
        const Vector3 centre = Vector3(model * glm::vec4(chunk.levels[0].boundsCentre(), 1.0f));
        // Distance to the near side of the chunk's bounding sphere. The floor of 1 m keeps the
        // division below valid when the camera is inside the sphere.
        const float distance = std::max(glm::distance(centre, view_.position) - chunk.levels[0].boundsRadius(), 1.0f);
        // With 935 pixels per metre, an error of 0.5 m at 100 m is 4.7 pixels, which passes a
        // limit of 5; at 50 m it is 9.4 and the finer level stays. The search stops at the first
        // level that fails.
        int level = 0;
        while (level + 1 < chunk.levelCount &&
               chunk.error[level + 1] * view_.pixelsPerMetre / distance <= data.detail.heightmapPixelError)
            ++level;
        PushItem(chunk.levels[level], textures_.white(), model, glm::vec4(1.0f), true);
    }
    // Trees are culled one by one, so they are added even when no chunk was visible.
    AddTrees(engine, *entry, data, transform);
}

// Rebuilds all detail levels of a terrain. The errors of every level are worked out before any
// mesh is built, because the skirt depth depends on the largest of them. `errors` has
// TerrainChunk::kLevels slots, so `coarser` must stay below that.
void Renderer::UploadChunks(TerrainEntry& entry, const TerrainData& data)
{
    entry.Release();
    const int lod = data.detail.heightmapMaximumLOD;
    const int coarser = TerrainMesh::CoarserLevels(data.resolution, lod, kTerrainChunkCells);
    std::vector<float> errors[TerrainChunk::kLevels];
    float deepest = 0.0f;
    for (int k = 0; k <= coarser; ++k) {
        errors[k] = TerrainMesh::ChunkErrors(data, lod, kTerrainChunkCells, k);
        for (float error : errors[k])
            deepest = std::max(deepest, error);
    }
    // Skirts reach below the farthest a neighbour drawn coarser can stray, so no gap shows.
    const float skirt = coarser > 0 ? deepest + 0.25f : 0.0f;
    for (int k = 0; k <= coarser; ++k) {
        const std::vector<MeshData> meshes = TerrainMesh::BuildChunks(data, lod, kTerrainChunkCells, k, skirt);
        // Index i must mean the same patch of ground at each level, so BuildChunks has to return
        // equally many chunks, in the same order, for each k.
        entry.chunks.resize(meshes.size());
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            TerrainChunk& chunk = entry.chunks[i];
            chunk.levels[k].Upload(meshes[i]);
            chunk.error[k] = i < errors[k].size() ? errors[k][i] : 0.0f;
            chunk.levelCount = k + 1;
        }
    }
}

// Uses just the position of the terrain's transform; its rotation and scale do not reach the
// trees.
void Renderer::AddTrees(Engine& engine, const TerrainEntry& entry, const TerrainData& data, const Transform& transform)
{
    // Prototypes past the eighth are not looked up, and the index test below skips trees that
    // refer to them.
    constexpr int kMaxPrototypes = 8;
    const MeshLibrary::Entry* models[kMaxPrototypes] = {};
    const int prototypes = std::min(static_cast<int>(data.treePrototypes.size()), kMaxPrototypes);
    for (int i = 0; i < prototypes; ++i)
        models[i] = &meshes_.Find(data.treePrototypes[static_cast<std::size_t>(i)], engine.contentRoot, engine.debug);
    const Vector3 origin = transform.position();
    // Squared, to compare with the dot product below without a square root: 200 m becomes 40000.
    const float farthest = data.detail.treeDistance * data.detail.treeDistance;
    for (const TreeInstance& tree : data.GetTreeInstances()) {
        if (tree.prototypeIndex < 0 || tree.prototypeIndex >= prototypes)
            continue;
        const Vector3 place = TerrainData::TreeWorldPosition(tree, entry.size, origin);
        const Vector3 away = place - view_.position;
        if (glm::dot(away, away) > farthest)
            continue;
        const MeshLibrary::Entry& model = *models[tree.prototypeIndex];
        Matrix4 placement = glm::translate(Matrix4(1.0f), place);
        placement = glm::rotate(placement, glm::radians(tree.rotation), Vector3(0.0f, 1.0f, 0.0f));
        // Width applies to both x and z, so a tree keeps its proportions seen from above.
        placement = glm::scale(placement, Vector3(tree.widthScale, tree.heightScale, tree.widthScale));
        if (!Visible(model.mesh, placement))
            continue;
        PushItem(model.mesh, textures_.white(), placement, model.standIn ? kMagenta : glm::vec4(1.0f), true);
    }
}

void Renderer::AddWater(Engine& engine, const Water& water, const Transform& transform)
{
    (void)engine;
    // A sizeX of 50 m gives a scale of 5.
    const Vector3 scale(water.sizeX / 10.0f, 1.0f, water.sizeZ / 10.0f);  // the plane is 10 x 10 m
    const Matrix4 model = glm::scale(WorldMatrix(transform), scale);
    if (!Visible(*waterMesh_, model))
        return;
    // Water stays out of items_ so that BuildBatches can put it in one batch of its own, drawn
    // before the other blended things.
    water_.push_back({model, glm::vec4(water.color, water.alpha)});
}

// Builds a ribbon that faces the camera: each point yields two vertices, half a width to either
// side, joined as one triangle strip. Fewer than two points make no ribbon.
void Renderer::AddLine(Engine& engine, const LineRenderer& line, const Transform& transform)
{
    const int count = line.positionCount();
    if (count < 2)
        return;
    const float alpha = line.floats.Get("_Alpha", 1.0f);
    if (alpha <= 0.0f)
        return;
    const Matrix4 model = line.useWorldSpace ? Matrix4(1.0f) : WorldMatrix(transform);
    // Lengths are measured on the points as given, before the model matrix, so the tiled u
    // coordinate counts the line's own units.
    float total = 0.0f;
    for (int i = 1; i < count; ++i)
        total += glm::length(line.positions[static_cast<std::size_t>(i)] - line.positions[static_cast<std::size_t>(i - 1)]);
    const auto first = static_cast<GLint>(dynamic_.size());
    float along = 0.0f;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (i > 0)
            along += glm::length(line.positions[at] - line.positions[at - 1]);
        const Vector3 point = Vector3(model * glm::vec4(line.positions[at], 1.0f));
        // The first and last points stand in for their missing neighbour, so the ends take the
        // direction of their single segment.
        const Vector3 previous = Vector3(model * glm::vec4(line.positions[i > 0 ? at - 1 : at], 1.0f));
        const Vector3 next = Vector3(model * glm::vec4(line.positions[i + 1 < count ? at + 1 : at], 1.0f));
        const float t = total > 0.0f ? along / total : 0.0f;
        // Perpendicular to both the line and the direction to the eye, which turns the ribbon's
        // flat side to the camera. The product vanishes when the line points at the camera or
        // points coincide, hence the fixed up vector below.
        Vector3 side = glm::cross(next - previous, view_.position - point);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-6f ? side / sideLength : Vector3(0.0f, 1.0f, 0.0f);
        // For points 0, 1 and 4 m along, t is 0, 0.25 and 1; widths from 0.2 to 0.4 then give 0.25
        // at the middle point, 0.125 to each side.
        const float halfWidth = 0.5f * glm::mix(line.startWidth, line.endWidth, t);
        const glm::vec4 color(glm::mix(line.startColor, line.endColor, t),
                              glm::mix(line.startAlpha, line.endAlpha, t) * alpha);
        const float u = line.textureMode == LineRenderer::TextureMode::Tile ? along : t;
        dynamic_.push_back({point - side * halfWidth, color, {u, 0.0f}});
        dynamic_.push_back({point + side * halfWidth, color, {u, 1.0f}});
    }
    // Each line gets its own range, since one strip running on into the next would join the two
    // lines with stray triangles.
    dynamicRanges_.push_back({GL_TRIANGLE_STRIP, first, static_cast<GLsizei>(dynamic_.size()) - first,
                              textures_.Find(line.texture, engine.contentRoot, engine.debug), false});
}

// Draws each particle as a square facing the camera, coloured by the object's MeshRenderer when it
// has one.
void Renderer::AddParticles(Engine& engine, const ParticleSystem& particles, const MeshRenderer* look)
{
    (void)engine;
    const int count = particles.particleCount();
    if (count == 0)
        return;
    if (particleScratch_.size() < static_cast<std::size_t>(count))
        particleScratch_.resize(static_cast<std::size_t>(count));
    const int live = particles.GetParticles(particleScratch_.data(), count);
    const Vector3 tint = look ? look->color : Vector3(0.62f, 0.56f, 0.46f);  // dust
    const float opacity = look ? look->colorAlpha * look->floats.Get("_Alpha", 1.0f) : 0.45f;
    // The first two columns of the inverse view are the camera's right and up axes in the world.
    // Scaled to half a particle, they lead from its centre to its corners.
    const Matrix4 inverseView = glm::inverse(view_.view);
    const Vector3 right = Vector3(inverseView[0]) * (0.5f * kParticleSize);
    const Vector3 up = Vector3(inverseView[1]) * (0.5f * kParticleSize);
    const auto first = static_cast<GLint>(dynamic_.size());
    for (int i = 0; i < live; ++i) {
        const Particle& particle = particleScratch_[static_cast<std::size_t>(i)];
        // Opacity falls evenly with age: at 1.5 s of a 2 s life, 0.45 becomes 0.1125. A lifetime
        // of 0 counts as run out and gives alpha 0.
        const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
        const glm::vec4 color(tint, opacity * std::clamp(1.0f - life, 0.0f, 1.0f));
        const Vector3 corners[4] = {particle.position - right - up, particle.position + right - up,
                                    particle.position + right + up, particle.position - right + up};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The dynamic buffer has no index buffer, so a square takes six vertices, two of them
        // repeated.
        for (int corner : {0, 1, 2, 0, 2, 3})
            dynamic_.push_back({corners[corner], color, uvs[corner]});
    }
    dynamicRanges_.push_back({GL_TRIANGLES, first, static_cast<GLsizei>(dynamic_.size()) - first, textures_.white(), true});
}

// Adds one drawable and settles how it will be sorted and drawn. The mesh is kept by pointer and
// must stay alive until Present has drawn it.
void Renderer::PushItem(const GpuMesh& mesh, GLuint texture, const Matrix4& model, const glm::vec4& color,
                        bool castShadows)
{
    // The limit sits just below 1 so that rounding in the alpha product does not move an opaque
    // object to the blended pass.
    const bool transparent = color.a < 0.999f;
    // A caster outside the sun's box would only be clipped away from the depth map.
    castShadows = castShadows && !transparent && air_.shadows && InSunBox(mesh, model);
    // A scale of (-1, 1, 1) has determinant -1 and reverses the triangles' winding; (-1, -1, 1)
    // gives +1 and leaves it alone.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    // Measured to the object's origin, not its surface; it serves for sorting blended items.
    const float distance = glm::length(Vector3(model[3]) - view_.position);
    items_.push_back({&mesh, texture, transparent, castShadows, mirrored, distance, {model, color}});
}

bool Renderer::Visible(const GpuMesh& mesh, const Matrix4& model) const
{
    return Inside(view_.planes, mesh, model);
}

bool Renderer::InSunBox(const GpuMesh& mesh, const Matrix4& model) const
{
    return Inside(sun_.planes, mesh, model);
}

void Renderer::PlanesOf(const Matrix4& viewProjection, glm::vec4 (&planes)[6])
{
    // Gribb & Hartmann, normalised so distances are metres; works for the sun's box too.
    const glm::mat4 m = glm::transpose(viewProjection);
    // After the transpose, m[i] is row i of the matrix. A point is inside when -w <= x <= w, so
    // row 3 plus row 0 gives a value that is not negative inside the left plane, and the
    // difference does the same for the right. The y and z pairs follow in the same way; z uses the
    // -1..1 depth range of the projections built here.
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    for (glm::vec4& plane : planes)
        plane /= glm::length(Vector3(plane));
}

bool Renderer::Inside(const glm::vec4 (&planes)[6], const GpuMesh& mesh, const Matrix4& model)
{
    // The mesh's bounding sphere against each plane.
    const Vector3 centre = Vector3(model * glm::vec4(mesh.boundsCentre(), 1.0f));
    // The largest axis scale keeps the sphere around a mesh stretched unevenly: a radius of 0.5
    // under scale (1, 3, 1) becomes 1.5.
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                  glm::length(Vector3(model[2]))});
    const float radius = mesh.boundsRadius() * scale;
    for (const glm::vec4& plane : planes) {
        // Rejects only a sphere wholly behind one plane. One near a corner of the volume can pass
        // though it is outside, which costs a draw but loses nothing visible.
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius)
            return false;
    }
    return true;
}

// Sorts items_, then joins neighbours with equal state into instanced batches. The sort keys cover
// the fields compared when joining, so equal opaque items end up side by side.
void Renderer::BuildBatches()
{
    // Opaque first, grouped by mesh and texture; blended after, far to near.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        // Blended items go by distance alone, so they share a batch only when they happen to be
        // neighbours in that order; joining others would break the far-to-near order.
        if (a.transparent)
            return a.distance > b.distance;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        if (a.mirrored != b.mirrored)
            return b.mirrored;
        return a.castShadows > b.castShadows;
    });
    for (const Item& item : items_) {
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->mesh == item.mesh && last->texture == item.texture && last->transparent == item.transparent &&
            last->castShadows == item.castShadows && last->mirrored == item.mirrored)
            ++last->count;
        else
            batches_.push_back({item.mesh, item.texture, item.transparent, item.castShadows, item.mirrored, false,
                                instances_.size(), 1});
        // Pushed after the batch was made, so that `first` is this instance's index. Items A, A, B
        // give batches with first 0, count 2 and first 2, count 1.
        instances_.push_back(item.instance);
    }
    // Water instances follow all the others in one run, which lets a single batch cover them. Its
    // water flag makes DrawBatches pass over it.
    const std::size_t waterFirst = instances_.size();
    for (const GpuInstance& water : water_)
        instances_.push_back(water);
    if (!water_.empty())
        batches_.push_back({waterMesh_, textures_.white(), true, false, false, true, waterFirst,
                            static_cast<int>(water_.size())});
}

// Also releases a terrain that was merely inactive, disabled or without valid data this frame; it
// is uploaded anew when it returns. Going backwards keeps the indices still to visit in step with
// terrainSeen_ after an erase.
void Renderer::DropLostTerrains()
{
    for (std::size_t i = terrains_.size(); i-- > 0;) {
        if (!terrainSeen_[i]) {
            terrains_[i]->Release();
            terrains_.erase(terrains_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

Matrix4 Renderer::LightViewProjection() const
{
    // A box around the ground the camera looks at, seen from the sun; snapped to whole texels so
    // shadows do not shimmer while the camera moves.
    const Vector3 focus = sun_.focus;
    // With the sun almost overhead, the y axis would be nearly parallel to the view direction and
    // lookAt could not form a sideways axis.
    const Vector3 up = std::abs(air_.toSun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const float texel = 2.0f * kShadowRadius / static_cast<float>(ShadowMap::kSize);
    // The eye sits 300 m toward the sun and the box reaches 600 m deep, so the focus is halfway
    // and casters high above it still fit.
    Matrix4 view = glm::lookAtLH(focus + air_.toSun * 300.0f, focus, up);
    Vector3 origin = Vector3(view * glm::vec4(0, 0, 0, 1));
    // Finds the shift that puts the world origin on a texel corner: with texels of 0.1 m, 3.27
    // goes to 3.2, a shift of -0.07. The whole view moves by it in x and y, so fixed points keep
    // their place within a texel while the sun stands still.
    origin = glm::floor(origin / texel) * texel - origin;
    view = glm::translate(Matrix4(1.0f), Vector3(origin.x, origin.y, 0.0f)) * view;
    const Matrix4 projection =
        glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 600.0f);
    return projection * view;
}

// --- the GL half ---

void Renderer::Submit(int width, int height, GLuint target, FrameStats& stats)
{
    // Stays -1 when no shadow map is to be sampled; SetLitUniforms then switches shadows off.
    int shadowMap = -1;
    if (haveCamera_) {
        // The shadow pass draws from the same instance buffer, so the upload comes first.
        UploadInstances();
        if (air_.shadows)
            shadowMap = PrepareShadows(stats);
        else
            sun_.ready[0] = sun_.ready[1] = false;  // whatever they hold is stale by the time shadows return
    }
    // Bound after the shadow pass, which sets a framebuffer and viewport of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glClearColor(air_.fogColor.r, air_.fogColor.g, air_.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!haveCamera_)
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetLitUniforms(vertexLit_, shadowMap);
    SetLitUniforms(lit_, shadowMap);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    DrawBatches(false, stats);
    glDisable(GL_CULL_FACE);
    // The sky after the opaque world: the depth test leaves only the pixels nothing covers to shade.
    DrawSky(stats);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque depth but write none, so one does not hide
    // another drawn after it.
    glDepthMask(GL_FALSE);
    // Drawn with culling still off, so the surface shows from below as well.
    DrawWater(stats);
    glEnable(GL_CULL_FACE);
    DrawBatches(true, stats);
    glDisable(GL_CULL_FACE);
    DrawDynamic(stats);
    // glClear leaves the depth buffer alone while the mask is off, so the mask must be on again
    // before the next frame's clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Copies the frame's instances to the GPU in one go; batches address them by index.
void Renderer::UploadInstances()
{
    const std::size_t bytes = instances_.size() * sizeof(GpuInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances_.size() > instanceCapacity_) {
        // Allocates twice what is needed, so a slowly growing scene does not allocate each frame:
        // 300 instances make room for 600.
        instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 256);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(GpuInstance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Returns the index of the map the lit pass should sample, which is not always the one drawn in
// this call.
int Renderer::PrepareShadows(FrameStats& stats)
{
    // Software GL rasterises a depth map only once the drawing thread hands it over, and a pass
    // that samples it waits until it is done. So each frame's lit pass reads the map drawn the frame
    // before (with the box it was drawn with) while the other map is drawn for the next frame: the
    // rasteriser fills one as the drawing thread prepares the lit pass. Moving things' shadows
    // trail by one frame (1/60 s). With no map yet, or when the box jumped (a cut, a turned sun),
    // the lit pass waits for a fresh map instead.
    constexpr float kJump = 4.0f;  // metres the box may move in a frame before its map is stale
    constexpr float kTurn = 0.9999f;  // cosine of the sun's largest turn in a frame (about 0.8 degrees)
    const int last = sun_.lookup;
    const bool jumped = glm::distance(sun_.focus, sun_.drawnFocus[last]) > kJump ||
                        glm::dot(air_.toSun, sun_.drawnToSun[last]) < kTurn;
    // From lookup 0 with nothing ready: the first frame draws and reads map 0, the second draws 1
    // and reads 0, the third draws 0 and reads 1. A jump redraws the map about to be read and
    // leaves lookup as it is.
    if (!sun_.ready[last] || jumped) {
        DrawShadowMap(last, stats);
        return last;
    }
    const int next = 1 - last;
    DrawShadowMap(next, stats);
    sun_.lookup = next;
    return last;
}

void Renderer::DrawShadowMap(int map, FrameStats& stats)
{
    // Kept beside the map because it may be sampled a frame later, when sun_.viewProjection has
    // moved on; the focus and sun direction serve the jump test.
    sun_.drawn[map] = sun_.viewProjection;
    sun_.drawnFocus[map] = sun_.focus;
    sun_.drawnToSun[map] = air_.toSun;
    sun_.ready[map] = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMaps_[map].framebuffer());
    glViewport(0, 0, ShadowMap::kSize, ShadowMap::kSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the sun, so that lit surfaces do not shadow
    // themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glEnable(GL_CULL_FACE);
    glUseProgram(shadow_.id());
    Uniform(shadow_, "uLightViewProj", sun_.viewProjection);
    for (const Batch& batch : batches_) {
        if (!batch.castShadows || batch.transparent)
            continue;
        DrawInstanced(batch, instanceBuffer_);
        ++stats.drawCalls;
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawSky(FrameStats& stats)
{
    glUseProgram(sky_.id());
    Uniform(sky_, "uInverseViewProj", glm::inverse(view_.viewProjection));
    Uniform(sky_, "uCameraPosition", view_.position);
    Uniform(sky_, "uTop", air_.skyTop);
    Uniform(sky_, "uHorizon", air_.skyHorizon);
    Uniform(sky_, "uFogColor", air_.fogColor);
    Uniform(sky_, "uToSun", air_.toSun);
    Uniform(sky_, "uSunColor", air_.sunColor);
    // The sky is tested against depth but writes none.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // Three vertices without attributes; the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void Renderer::SetLitUniforms(const GlProgram& program, int shadowMap)
{
    // Both lit programs take the same light; uniforms a program lacks are location -1, ignored.
    glUseProgram(program.id());
    Uniform(program, "uViewProj", view_.viewProjection);
    // Must be the matrix the sampled map was drawn with, not this frame's, or shadows would slide
    // as the camera moves.
    Uniform(program, "uLightViewProj", shadowMap >= 0 ? sun_.drawn[shadowMap] : sun_.viewProjection);
    Uniform(program, "uToSun", air_.toSun);
    Uniform(program, "uSunColor", air_.sunColor);
    Uniform(program, "uAmbient", air_.ambient);
    Uniform(program, "uGroundAmbient", air_.ambient * 0.55f);
    Uniform(program, "uCameraPosition", view_.position);
    Uniform(program, "uFogColor", air_.fogColor);
    // Fog is complete at the far plane at the latest, so things fade out before they are clipped:
    // a fogEnd of 400 with a far plane at 300 becomes 300.
    glUniform2f(program.Uniform("uFog"), air_.fogStart, std::min(air_.fogEnd, view_.farClip));
    glUniform1f(program.Uniform("uShadowOn"), shadowMap >= 0 ? 1.0f : 0.0f);
    glUniform1f(program.Uniform("uSpecular"), 0.0f);
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1i(program.Uniform("uShadow"), 1);
    glActiveTexture(GL_TEXTURE1);
    // With shadows off this binds map 0; uShadowOn is 0 then.
    glBindTexture(GL_TEXTURE_2D, shadowMaps_[std::max(shadowMap, 0)].texture());
    // The draw functions bind their textures without choosing a unit, so unit 0 must be left
    // active.
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawBatches(bool transparent, FrameStats& stats)
{
    // Untextured batches light per vertex; a texture needs the per-pixel program.
    GLuint current = 0;
    for (const Batch& batch : batches_) {
        if (batch.transparent != transparent || batch.water)
            continue;
        const bool textured = batch.texture != textures_.white();
        const GLuint program = textured ? lit_.id() : vertexLit_.id();
        if (program != current)
            glUseProgram(current = program);
        if (textured) {
            glUniform1f(lit_.Uniform("uTextured"), 1.0f);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
        }
        DrawInstanced(batch, instanceBuffer_);
        ++stats.drawCalls;
        // A box has 36 indices, so a batch of five adds 60 triangles.
        stats.triangles += batch.mesh->indexCount() / 3 * batch.count;
    }
}

void Renderer::DrawWater(FrameStats& stats)
{
    for (const Batch& batch : batches_) {
        if (!batch.water)
            continue;
        glUseProgram(lit_.id());
        glUniform1f(lit_.Uniform("uSpecular"), 0.9f);
        glUniform1f(lit_.Uniform("uTextured"), 0.0f);
        glBindTexture(GL_TEXTURE_2D, textures_.white());
        DrawInstanced(batch, instanceBuffer_);
        // A uniform keeps its value in the program, and the blended batches that follow may use
        // lit_ too, so the shine is put back to 0. uTextured needs no such step, as DrawBatches
        // sets it for each textured batch.
        glUniform1f(lit_.Uniform("uSpecular"), 0.0f);
        ++stats.drawCalls;
        stats.triangles += batch.mesh->indexCount() / 3 * batch.count;
    }
}

void Renderer::DrawInstanced(const Batch& batch, GLuint instanceBuffer)
{
    // A front face runs clockwise on screen; a mirrored placement turns it counter-clockwise.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(batch.mesh->vao());
    // The draw call below has no base instance, so the per-instance attributes are pointed at the
    // batch's first instance instead, by byte offset. They belong to the mesh's vertex array,
    // which must therefore be bound first.
    GpuMesh::PointInstances(instanceBuffer, batch.first * sizeof(GpuInstance));
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, batch.count);
}

// Draws lines and particles in the order they were collected, unsorted. It relies on Submit for
// blending, the depth mask and culling being off, which keeps ribbons visible from both sides.
void Renderer::DrawDynamic(FrameStats& stats)
{
    if (dynamic_.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
    if (dynamic_.size() > dynamicCapacity_) {
        dynamicCapacity_ = std::max<std::size_t>(dynamic_.size() * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicCapacity_ * sizeof(DynamicVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // One upload serves all ranges; each then draws its own slice with its own texture and
    // primitive type.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dynamic_.size() * sizeof(DynamicVertex)), dynamic_.data());
    glUseProgram(unlit_.id());
    Uniform(unlit_, "uViewProj", view_.viewProjection);
    Uniform(unlit_, "uCameraPosition", view_.position);
    Uniform(unlit_, "uFogColor", air_.fogColor);
    glUniform2f(unlit_.Uniform("uFog"), air_.fogStart, std::min(air_.fogEnd, view_.farClip));
    glUniform1i(unlit_.Uniform("uTexture"), 0);
    glBindVertexArray(dynamicVao_);
    for (const DynamicRange& range : dynamicRanges_) {
        glUniform1f(unlit_.Uniform("uRound"), range.round ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, range.texture);
        glDrawArrays(range.mode, range.first, range.count);
        ++stats.drawCalls;
    }
}

}  // namespace engine
