/*
 * Queues scene loads and unloads and carries them out in steps. The async methods only add a
 * Pending through Queue; Advance then calls Step on each entry, keeping those that are not
 * finished. LoadSceneNow skips the queue, but both ways build the scene fully before Apply touches
 * the loaded ones. A file that fails to build therefore leaves the current scenes as they were.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Defined here because destroying a Pending needs the full BuiltScene type, which the header only
// declares.
SceneManager::~SceneManager() = default;

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode)
{
    Pending pending;
    pending.name = std::move(name);
    pending.mode = mode;
    return Queue(std::move(pending));
}

void SceneManager::LoadScene(std::string name, LoadSceneMode mode)
{
    LoadSceneAsync(std::move(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name)
{
    Pending pending;
    pending.name = std::string(name);
    pending.unload = true;
    return Queue(std::move(pending));
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode, std::string& error)
{
    std::unique_ptr<BuiltScene> built = SceneLoader(engine_).BuildScene(name, error);
    if (!built)
        return false;
    Apply(*built, mode);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const
{
    for (const auto& scene : engine_.loadedScenes()) {
        // Additive loads can repeat a name; the first match in load list order wins.
        if (scene->name() == name)
            return scene.get();
    }
    return nullptr;
}

void SceneManager::Advance()
{
    // Loads queued while this runs (by a scene that just woke) start on the next frame.
    std::vector<Pending> current = std::move(pending_);
    pending_.clear();
    std::vector<Pending> carried;
    for (Pending& pending : current) {
        if (!Step(pending))
            carried.push_back(std::move(pending));
    }
    // Entries still in progress go ahead of the newly queued ones, so requests keep their order.
    for (Pending& later : pending_)
        carried.push_back(std::move(later));
    pending_ = std::move(carried);
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(Pending pending)
{
    // Shared with the caller, who can still read the result after the Pending is gone.
    pending.operation = std::make_shared<AsyncOperation>();
    pending_.push_back(std::move(pending));
    return pending_.back().operation;
}

bool SceneManager::Step(Pending& pending)
{
    // An unload ends in one step, found or not. A load needs at least three: progress goes 0.3,
    // 0.9, 1.0.
    AsyncOperation& operation = *pending.operation;
    if (pending.unload) {
        if (Scene* scene = GetSceneByName(pending.name))
            engine_.UnloadScene(*scene);
        else
            operation.error = "no loaded scene named \"" + pending.name + "\"";
        operation.progress = 1.0f;
        operation.isDone = true;
        return true;
    }
    switch (pending.stage) {
    case 0:  // the file is being read
        operation.progress = 0.3f;
        pending.stage = 1;
        return false;
    case 1: {  // built and checked; ready to apply
        pending.built = SceneLoader(engine_).BuildScene(pending.name, operation.error);
        if (!pending.built) {
            engine_.debug.LogError(operation.error);
            // A failed load is also done, with progress left at 0.3, so callers must look at
            // `error`.
            operation.isDone = true;
            return true;
        }
        operation.progress = 0.9f;
        pending.stage = 2;
        return false;
    }
    default:
        // The built scene waits here, at 0.9, for as long as activation is held back.
        if (!operation.allowSceneActivation)
            return false;
        Apply(*pending.built, pending.mode);
        operation.progress = 1.0f;
        operation.isDone = true;
        return true;
    }
}

void SceneManager::Apply(BuiltScene& built, LoadSceneMode mode)
{
    if (mode == LoadSceneMode::Single) {
        // Ends only because UnloadScene takes the scene off this list.
        while (!engine_.loadedScenes().empty())
            engine_.UnloadScene(*engine_.loadedScenes().back());
    }
    Scene& scene = engine_.CreateScene(built.name);
    // Collected before Attach, which empties built.roots.
    std::vector<GameObject*> roots;
    for (const auto& root : built.roots)
        roots.push_back(root.get());
    SceneLoader::Attach(built, scene);
    // Wake in file order; a wake may destroy or move objects of the scene, so go by the list taken
    // before any of them woke and skip those that are gone.
    std::vector<Ref<GameObject>> alive(roots.begin(), roots.end());
    for (const auto& root : alive) {
        if (GameObject* object = root.get())
            engine_.WakeAttached(*object);
    }
}

}  // namespace engine
