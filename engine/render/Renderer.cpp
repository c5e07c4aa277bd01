#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/render/Water.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
constexpr int kWarmFrames = 2;           // frames readied after a scene appears
constexpr double kClockWrap = 3600.0;  // seconds after which the shaders' clock starts again

// What the walk acts on: drawables and passes (of enabled components), and the camera, the sun and
// the air (the first of each on an active object, enabled or not, as a search would find them).
constexpr std::uint32_t kDrawnKinds = kKindMeshRenderer | kKindParticleSystem | kKindTerrainCollider | kKindWater |
                                      kKindLineRenderer | kKindScreenMaterial | kKindImageEffect | kKindCanvas;
constexpr std::uint32_t kFirstKinds = kKindCamera | kKindCameraBrain | kKindLight | kKindRenderSettings;

}  // namespace

bool Renderer::Create(std::string& error)
{
    if (!passes_.Create(error) || !post_.Create(error))
        return false;
    shadowSize_ = SunShadows::SizeFor(QualitySettings::kDefaultLevel);
    shadowTaps_ = QualitySettings::ShadowTapsFor(QualitySettings::kDefaultLevel);
    shadowsReady_ = shadows_.Create(shadowSize_);
    defaultAir_ = std::make_unique<RenderSettings>();
    textures_.Create();
    dynamic_.Create();
    items_.reserve(1024);
    found_.reserve(1024);
    canvases_.reserve(16);
    batches_.reserve(128);
    instances_.reserve(1024);
    copies_.Reserve(8);
    return true;
}

void Renderer::Release()
{
    terrains_.Release();
    meshes_.Release();
    textures_.Release();
    shadows_.Release();
    post_.Release();
    passes_.Release();
    dynamic_.Release();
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
    const glm::vec4 backdrop = backdrop_;
    backdrop_ = glm::vec4(0.0f);
    tint_ = glm::vec4(0.0f);
    backdropShown_ = false;
    if (warming_ && haveCamera_) {
        PresentWarm(engine, width, height, stats);
        return;
    }
    warming_ = false;
    if (backdrop.a >= 1.0f) {
        // Hidden under an opaque widget: the world is not drawn at all.
        tint_ = backdrop;
        WorldPasses::Clear(width, height, tint_);
        backdropShown_ = true;
        return;
    }
    if (haveCamera_) {
        post_.Begin(copies_, width, height, renderScale_, engine.contentRoot, engine.debug, plan_);
    } else {
        plan_ = PostEffects::Plan{};
        plan_.width = width;
        plan_.height = height;
    }
    // A translucent backdrop is mixed in by the world's shaders, the last thing each does to a
    // colour; blending a layer of mixed colours over mixed colours gives the mixed blend, so water
    // and particles come out as if the widget were drawn over them.
    if (backdrop.a > 0.0f && !post_.passes()) {
        tint_ = backdrop;
        backdropShown_ = true;
    }
    Submit(plan_, stats);
    post_.Finish(stats);
}

void Renderer::PresentWarm(Engine& engine, int width, int height, FrameStats& stats)
{
    // The world into the window (the real frame, last), plain and graded when the scene grades;
    // into the off-screen image too, and every full-screen pass once, when the scene has passes or
    // the scale may drop. A scene that needs neither is drawn as any frame is: the driver then
    // builds nothing it will not use (a first launch's splash pays only for what it shows).
    warming_ = false;
    const bool offscreen = scenePasses_ || scaleMayDrop_ || renderScale_ < 0.999f;
    const float other = renderScale_ < 0.999f ? 1.0f : 0.9f;
    for (const float scale : {other, renderScale_}) {
        if (scale == other && !offscreen)
            continue;
        post_.Begin(copies_, width, height, scale, engine.contentRoot, engine.debug, plan_);
        if (const GLuint lut = plan_.lut) {
            plan_.lut = 0;
            Submit(plan_, stats);
            plan_.lut = lut;
        }
        if (scale == renderScale_ && offscreen) {
            post_.Warm(width, height, stats);
            stats.drawCalls = 0;
            stats.triangles = 0;
        }
        Submit(plan_, stats);
        post_.Finish(stats);
    }
}

void Renderer::Submit(const PostEffects::Plan& plan, FrameStats& stats)
{
    const WorldPasses::Frame frame{.camera = haveCamera_,
                                   .view = view_,
                                   .air = air_,
                                   .ground = ground_,
                                   .batches = batches_,
                                   .instances = instances_,
                                   .dynamic = dynamic_,
                                   .shadows = shadows_,
                                   .shadowsOn = shadowsOn_,
                                   .shadowSize = shadowSize_,
                                   .shadowTaps = shadowTaps_,
                                   .white = textures_.white(),
                                   .seconds = seconds_,
                                   .tint = tint_,
                                   .plan = plan};
    passes_.Draw(frame, stats);
}

void Renderer::SetRenderScale(float scale)
{
    renderScale_ = std::clamp(scale, 0.5f, 1.0f);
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
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    viewportHeight_ = height;
    items_.clear();
    batches_.clear();
    instances_.clear();
    water_.clear();
    dynamic_.Clear();
    copies_.Clear();
    found_.clear();
    canvases_.clear();
    brain_ = nullptr;
    anyCamera_ = nullptr;
    settings_ = nullptr;
    light_ = nullptr;
    ground_ = Ground{};
    seconds_ = static_cast<float>(std::fmod(engine.time.time, kClockWrap));
    if (!waterMesh_)
        waterMesh_ = &meshes_.Find("plane", engine.contentRoot, engine.debug).mesh;
    const bool newScene = engine.scenesCreated != readiedScenes_;
    if (newScene)
        scenePasses_ = false;
    for (const auto& scene : engine.loadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            if (newScene || warmFrames_ > 0)
                Preload(engine, scene->GetRoot(i));
            Walk(scene->GetRoot(i));
        }
    }
    Scene& persistent = engine.persistentScene();
    for (int i = 0; i < persistent.rootCount(); ++i)
        Walk(persistent.GetRoot(i));
    haveCamera_ = PlaceCamera(aspect);
    // A new scene is readied in the first frame that has a camera to draw it with.
    // Its components start and set their materials (a grading's table) in the game frame after
    // it appears, so the frame after that is readied too.
    if (newScene && haveCamera_) {
        readiedScenes_ = engine.scenesCreated;
        warmFrames_ = kWarmFrames;
    }
    warming_ = warmFrames_ > 0 && haveCamera_;
    if (warming_)
        --warmFrames_;
    ReadAir();
    if (!haveCamera_)
        return;
    const int quality = QualitySettings::LevelOf(engine);
    shadowSize_ = SunShadows::SizeFor(quality);
    shadowTaps_ = QualitySettings::ShadowTapsFor(quality);
    const Vector3 focus = view_.position + view_.forward * (0.45f * SunShadows::kRadius);
    shadowsOn_ = air_.shadows && shadows_.Begin(focus, air_.toSun, shadowSize_);
    if (!air_.shadows)
        shadows_.Invalidate();  // whatever the maps hold is stale by the time shadows return
    terrains_.BeginFrame();
    for (const Found& found : found_)
        Take(engine, found);
    terrains_.DropUnseen();
    if (warming_)
        AddWarmItems();
    BuildBatches();
    if (shadowsOn_)
        shadows_.Finish(instances_);
}

void Renderer::Walk(GameObject& object)
{
    // One walk finds everything the frame needs: a component's kind bits say what it is.
    if (!object.activeSelf())
        return;
    const MeshRenderer* look = nullptr;
    const ParticleSystem* particles = nullptr;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        const std::uint32_t kinds = c->kinds();
        if (kinds & kFirstKinds) {
            if ((kinds & kKindCameraBrain) && !brain_)
                brain_ = static_cast<CameraBrain*>(c);
            if ((kinds & kKindCamera) && !anyCamera_)
                anyCamera_ = static_cast<Camera*>(c);
            if ((kinds & kKindLight) && !light_)
                light_ = static_cast<const Light*>(c);
            if ((kinds & kKindRenderSettings) && !settings_)
                settings_ = static_cast<const RenderSettings*>(c);
        }
        if (!(kinds & kDrawnKinds) || !c->enabled())
            continue;
        if (kinds & kKindMeshRenderer)
            look = static_cast<const MeshRenderer*>(c);
        else if (kinds & kKindParticleSystem)
            particles = static_cast<const ParticleSystem*>(c);
        else if (kinds & kKindCanvas)
            canvases_.push_back(static_cast<Canvas*>(c));
        else
            found_.push_back({c, kinds & kDrawnKinds, nullptr});
    }
    if (particles)
        found_.push_back({const_cast<ParticleSystem*>(particles), kKindParticleSystem, look});
    else if (look)
        found_.push_back({const_cast<MeshRenderer*>(look), kKindMeshRenderer, nullptr});
    for (int i = 0; i < object.childCount(); ++i)
        Walk(object.GetChild(i));
}

void Renderer::Take(Engine& engine, const Found& found)
{
    Component& c = *found.component;
    const Transform& transform = c.gameObject().transform();
    if (found.kind & kKindMeshRenderer)
        AddMesh(engine, static_cast<const MeshRenderer&>(c), transform);
    else if (found.kind & kKindParticleSystem)
        AddParticles(static_cast<const ParticleSystem&>(c), found.look);
    else if (found.kind & kKindTerrainCollider)
        AddTerrain(engine, static_cast<TerrainCollider&>(c), transform);
    else if (found.kind & kKindWater)
        AddWater(engine, static_cast<const Water&>(c), transform);
    else if (found.kind & kKindLineRenderer)
        AddLine(engine, static_cast<const LineRenderer&>(c), transform);
    else if (found.kind & kKindScreenMaterial) {
        const auto& material = static_cast<const ScreenMaterial&>(c);
        if (material.pipelinePass)
            copies_.Pipeline(material);
    } else if (found.kind & kKindImageEffect) {
        // The one cast left: an image effect is a second base of its component.
        if (auto* effect = dynamic_cast<ImageEffect*>(&c))
            effect->OnRenderImage(copies_);
    }
}

void Renderer::Preload(Engine& engine, GameObject& object)
{
    // Every object, active or not: a level's objects wait inactive until the level starts.
    for (const auto& component : object.components()) {
        const std::uint32_t kinds = component->kinds();
        if (kinds & (kKindScreenMaterial | kKindImageEffect))
            scenePasses_ = true;
        if (kinds & kKindMeshRenderer) {
            const auto& renderer = static_cast<const MeshRenderer&>(*component);
            meshes_.Find(renderer.mesh, engine.contentRoot, engine.debug);
            if (!renderer.texture.empty())
                warmTexture_ = textures_.Find(renderer.texture, engine.contentRoot, engine.debug);
        } else if (kinds & kKindLineRenderer) {
            textures_.Find(static_cast<const LineRenderer&>(*component).texture, engine.contentRoot, engine.debug);
        } else if (kinds & kKindTerrainCollider) {
            for (const std::string& prototype : static_cast<const TerrainCollider&>(*component).terrainData.treePrototypes)
                meshes_.Find(prototype, engine.contentRoot, engine.debug);
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        Preload(engine, object.GetChild(i));
}

void Renderer::AddWarmItems()
{
    // A speck in front of the camera for each kind of draw: opaque and blended, plain and
    // textured, ground, water, a ribbon and a particle. Too small to cover a pixel, but each program's
    // state is met.
    const Vector3 at = view_.position + view_.forward * 2.0f;
    const Matrix4 speck = glm::scale(glm::translate(Matrix4(1.0f), at), Vector3(1e-4f));
    const GpuMesh& plane = *waterMesh_;
    PushItem(plane, textures_.white(), speck, glm::vec4(1.0f), true);
    for (const float alpha : {1.0f, 0.5f}) {
        PushItem(plane, textures_.white(), speck, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
        if (warmTexture_ && warmTexture_ != textures_.white())
            PushItem(plane, warmTexture_, speck, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    }
    water_.push_back({speck, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f)});
    dynamic_.AddSpecks(at, textures_.white());
}

bool Renderer::PlaceCamera(float aspect)
{
    // The camera on the brain's object, else any camera.
    Camera* camera = brain_ ? brain_->gameObject().GetComponent<Camera>() : nullptr;
    if (!camera)
        camera = anyCamera_;
    if (!camera)
        return false;
    // The camera's placement without its scale.
    Matrix4 placement = WorldMatrix(camera->gameObject().transform());
    for (int axis = 0; axis < 3; ++axis)
        placement[axis] = glm::vec4(glm::normalize(Vector3(placement[axis])), 0.0f);
    view_.position = Vector3(placement[3]);
    view_.forward = Vector3(placement[2]);
    view_.view = glm::inverse(placement);
    // The engine is left-handed (z forward): the projection maps +z into the screen.
    view_.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect,
                                             std::max(camera->nearClipPlane, 0.01f), camera->farClipPlane);
    view_.farClip = camera->farClipPlane;
    view_.viewProjection = view_.projection * view_.view;
    view_.frustum.From(view_.viewProjection);
    view_.pixelsPerMetre = view_.projection[1][1] * 0.5f * static_cast<float>(std::max(viewportHeight_, 1));
    return true;
}

void Renderer::ReadAir()
{
    const RenderSettings* settings = settings_ ? settings_ : defaultAir_.get();
    air_.skyTop = settings->skyTopColor;
    air_.skyHorizon = settings->skyHorizonColor;
    air_.fogColor = settings->fogColor;
    air_.fogStart = settings->fogStart;
    air_.fogEnd = settings->fogEnd;
    air_.ambient = settings->ambientColor;
    air_.cloudCover = std::clamp(settings->cloudCover, 0.0f, 1.0f);
    if (light_ && light_->enabled()) {
        air_.toSun = -light_->gameObject().transform().forward();
        air_.sunColor = light_->color * light_->intensity;
        air_.shadows = light_->shadows && shadowsReady_;
    } else {
        air_.toSun = glm::normalize(Vector3(0.3f, 0.8f, -0.4f));
        air_.sunColor = Vector3(0.9f);
        air_.shadows = false;
    }
}

void Renderer::AddMesh(Engine& engine, const MeshRenderer& renderer, const Transform& transform)
{
    const MeshLibrary::Entry& entry = meshes_.Find(renderer.mesh, engine.contentRoot, engine.debug);
    const Matrix4 model = WorldMatrix(transform);
    const float alpha = renderer.colorAlpha * renderer.floats.Get("_Alpha", 1.0f);
    if (alpha <= 0.0f)
        return;
    if (renderer.castShadows && alpha >= 0.999f && shadowsOn_ && shadows_.InBox(entry.mesh, model)) {
        // A mesh joins the still shadows once it has stayed put for a while (see SunShadows).
        const std::uint64_t hash = SunShadows::PlacementHash(entry.mesh, model);
        MeshRenderer::DrawNote& note = renderer.drawNote;
        if (note.placement != hash) {
            note.placement = hash;
            note.stillFrames = 0;
        } else if (note.stillFrames < SunShadows::kSettleFrames) {
            ++note.stillFrames;
        }
        PushCaster(entry.mesh, model, note.stillFrames >= SunShadows::kSettleFrames, hash);
    }
    if (!Visible(entry.mesh, model))
        return;
    const glm::vec4 color = entry.standIn ? kMagenta : glm::vec4(renderer.color, alpha);
    const GLuint texture = entry.standIn ? textures_.white() : textures_.Find(renderer.texture, engine.contentRoot, engine.debug);
    PushItem(entry.mesh, texture, model, color);
}

void Renderer::AddTerrain(Engine& engine, TerrainCollider& terrain, const Transform& transform)
{
    const TerrainData& data = terrain.terrainData;
    if (!data.IsValid())
        return;
    const TerrainChunks::Entry& entry = terrains_.Find(terrain);
    // The object's position is the grid's origin corner.
    const Matrix4 model = WorldMatrix(transform);
    if (!ground_.heights)
        ground_ = GroundOf(entry, data, transform.position());
    for (const TerrainChunks::Chunk& chunk : entry.chunks) {
        // Shadows come from the full grid, whatever level the chunk is drawn at: the still map
        // then stays as it is while the camera moves.
        if (shadowsOn_ && shadows_.InBox(chunk.levels[0], model))
            PushCaster(chunk.levels[0], model, true, SunShadows::PlacementHash(chunk.levels[0], model));
        if (!Visible(chunk.levels[0], model))
            continue;
        // The coarsest level whose surface strays by at most heightmapPixelError on screen.
        const Vector3 centre = Vector3(model * glm::vec4(chunk.levels[0].boundsCentre(), 1.0f));
        const float distance = std::max(glm::distance(centre, view_.position) - chunk.levels[0].boundsRadius(), 1.0f);
        int level = 0;
        while (level + 1 < chunk.levelCount &&
               chunk.error[level + 1] * view_.pixelsPerMetre / distance <= data.detail.heightmapPixelError)
            ++level;
        PushItem(chunk.levels[level], textures_.white(), model, glm::vec4(1.0f), true);
    }
    AddTrees(engine, entry, data, transform);
}

void Renderer::AddTrees(Engine& engine, const TerrainChunks::Entry& entry, const TerrainData& data, const Transform& transform)
{
    constexpr int kMaxPrototypes = 8;
    const MeshLibrary::Entry* models[kMaxPrototypes] = {};
    const int prototypes = std::min(static_cast<int>(data.treePrototypes.size()), kMaxPrototypes);
    for (int i = 0; i < prototypes; ++i)
        models[i] = &meshes_.Find(data.treePrototypes[static_cast<std::size_t>(i)], engine.contentRoot, engine.debug);
    const Vector3 origin = transform.position();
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
        placement = glm::scale(placement, Vector3(tree.widthScale, tree.heightScale, tree.widthScale));
        if (shadowsOn_ && shadows_.InBox(model.mesh, placement))
            PushCaster(model.mesh, placement, true, SunShadows::PlacementHash(model.mesh, placement));
        if (!Visible(model.mesh, placement))
            continue;
        PushItem(model.mesh, textures_.white(), placement, model.standIn ? kMagenta : glm::vec4(1.0f));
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

void Renderer::AddLine(Engine& engine, const LineRenderer& line, const Transform& transform)
{
    const Matrix4 model = line.useWorldSpace ? Matrix4(1.0f) : WorldMatrix(transform);
    dynamic_.AddLine(line, model, view_.position, textures_.Find(line.texture, engine.contentRoot, engine.debug));
}

void Renderer::AddParticles(const ParticleSystem& particles, const MeshRenderer* look)
{
    const Vector3 tint = look ? look->color : Vector3(0.62f, 0.56f, 0.46f);  // dust
    const float opacity = look ? look->colorAlpha * look->floats.Get("_Alpha", 1.0f) : 0.45f;
    dynamic_.AddParticles(particles, tint, opacity, glm::inverse(view_.view), textures_.white());
}

void Renderer::PushItem(const GpuMesh& mesh, GLuint texture, const Matrix4& model, const glm::vec4& color,
                        bool terrain)
{
    const bool transparent = color.a < 0.999f;
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const float distance = glm::length(Vector3(model * glm::vec4(mesh.boundsCentre(), 1.0f)) - view_.position);
    items_.push_back({&mesh, texture, transparent, mirrored, terrain && !transparent, distance, {model, color}});
}

Renderer::Ground Renderer::GroundOf(const TerrainChunks::Entry& entry, const TerrainData& data, const Vector3& origin)
{
    // Texel centres: sample i of n lies at (i + 0.5) / n, i metres / spacing from the origin.
    Ground ground;
    ground.heights = entry.heights;
    const float n = static_cast<float>(data.resolution);
    const float perX = (n - 1.0f) / (n * data.width);
    const float perZ = (n - 1.0f) / (n * data.length);
    ground.place = glm::vec4(perX, perZ, 0.5f / n - origin.x * perX, 0.5f / n - origin.z * perZ);
    ground.baseY = origin.y;
    return ground;
}

void Renderer::PushCaster(const GpuMesh& mesh, const Matrix4& model, bool still, std::uint64_t hash)
{
    shadows_.AddCaster(mesh, model, still, hash);
}

void Renderer::BuildBatches()
{
    // Opaque first, grouped by mesh and texture, each group's instances nearest first; blended
    // after, far to near.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        if (a.transparent)
            return a.distance > b.distance;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        if (a.mirrored != b.mirrored)
            return b.mirrored;
        if (a.terrain != b.terrain)
            return b.terrain;
        return a.distance < b.distance;
    });
    for (const Item& item : items_) {
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->mesh == item.mesh && last->texture == item.texture && last->transparent == item.transparent &&
            last->mirrored == item.mirrored && last->terrain == item.terrain && !item.transparent)
            ++last->count;
        else
            batches_.push_back({item.mesh, item.texture, item.transparent, item.mirrored, item.terrain, false,
                                item.distance, instances_.size(), 1});
        instances_.push_back(item.instance);
    }
    // The opaque batches nearest first, so that the depth test turns away what lies behind them;
    // the terrain's after every other mesh, so that the program changes once, not at every chunk
    // (a change costs the software driver far more than the few hidden pixels it shades then).
    const auto opaqueEnd = std::find_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.transparent; });
    std::sort(batches_.begin(), opaqueEnd, [](const Batch& a, const Batch& b) {
        if (a.terrain != b.terrain)
            return b.terrain;
        return a.distance < b.distance;
    });
    const std::size_t waterFirst = instances_.size();
    for (const GpuInstance& water : water_)
        instances_.push_back(water);
    if (!water_.empty())
        batches_.push_back({waterMesh_, textures_.white(), true, false, false, true, 0.0f, waterFirst,
                            static_cast<int>(water_.size())});
}

}  // namespace engine
