#pragma once
// The Engine owns the loaded scenes, the persistent scene, the clocks, input, the random source,
// the debug log, routines, the component registry and the services, and runs one frame at a time
// in a fixed order (docs/architecture.md). One per process in the app, one per test.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/TouchControls.h"
#include "engine/log/Debug.h"
#include "engine/random/Random.h"
#include "engine/registry/ComponentRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LinkOpener.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/time/TimeControl.h"

namespace engine {

class Component;
class GameObject;

class Engine {
public:
    Time time;
    TouchControls input;
    DesktopInput desktop;
    AudioSettings audio;
    Random random;
    Debug debug;
    // The one writer of time.timeScale and time.fixedDeltaTime (engine/time/TimeControl.h).
    TimeControl timeControl{time, debug};
    RoutineScheduler routines;
    ComponentRegistry registry;
    SceneManager scenes;

    // Where scenes and templates are read from ("<contentRoot>/scenes/<Name>.scene.json").
    std::string contentRoot = "content";
    // The persistent data folder, without a trailing separator.
    std::string dataFolder = ".";

    PreferenceStore& preferences() { return *preferences_; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);
    // The active link opener: a RecordingLinkOpener (opens nothing) until a front-end installs the
    // desktop one. OpenLink checks the link and logs one error line when it is refused or fails.
    LinkOpener& links() { return *links_; }
    void SetLinkOpener(std::unique_ptr<LinkOpener> opener);
    bool OpenLink(std::string_view url) { return links_->Open(url, debug); }

    // --- objects ---
    // A new root object in `scene` (the active scene when null), awake and active at once.
    GameObject& CreateGameObject(std::string name, Scene* scene = nullptr);
    // Removed at the end of the frame; DestroyImmediate removes at once. Never immediately destroy
    // the object whose code is running.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Moves a root object (or the root above it) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    // Copies a template object (a scene object, active or not, that came from a file) and wakes
    // the copy. Null, with an error line, for objects made in code.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // A template file "<contentRoot>/templates/<name>.template.json".
    GameObject* InstantiateTemplate(std::string_view name, Transform* parent = nullptr);

    // --- search of loaded scenes (the persistent one included) ---
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    // The object `stored` holds; when it holds none (or it was destroyed), the first active one in
    // the loaded scenes, which is then stored. The managers' class-wide Instance lookups use it.
    template <class T>
    T* FindStored(Ref<T>& stored) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // "/Root/Child" in the first loaded scene that has it (inactive objects included).
    GameObject* FindByPath(std::string_view path) const;

    // --- scenes ---
    Scene& CreateScene(std::string name);
    Scene* activeScene() const;
    Scene& persistentScene() const { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    // Destroys every object of the scene (with their callbacks) and drops it.
    void UnloadScene(Scene& scene);

    // --- systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    // --- the frame ---
    // Runs one frame of `realDeltaSeconds` real time, steps 1-8 in order.
    void Frame(double realDeltaSeconds);
    // Delivered to every active component at the end of the frame.
    void SetApplicationFocus(bool focused) { pendingFocus_ = focused ? 1 : 0; }
    // A touch (or mouse click) on `object`: its active components get OnMouseDown after the next
    // frame's Update. False, and nothing queued, when the object has no collider.
    bool TouchCollider(GameObject& object);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Counts activation changes and moves in the hierarchy (SetActive, SetParent), so that a walk
    // over a tree re-checks activeInHierarchy (a climb to the root) only after one happened.
    std::uint64_t hierarchyChanges = 0;
    // Counts the scenes made (loaded or created): the renderer readies a new scene's meshes,
    // textures and programs in the first frame it draws after one.
    std::uint64_t scenesCreated = 0;

    // --- lifecycle, called by GameObject and Component ---
    void ActivateHierarchy(GameObject& object);
    void DeactivateHierarchy(GameObject& object);
    void WakeComponent(Component& component);  // of an object that is active in the hierarchy
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    // Wakes a tree that was just attached to a loaded scene, pre-order.
    void WakeAttached(GameObject& root);

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

private:
    enum List { kUpdate, kFixedUpdate, kLateUpdate, kListCount };

    void RunList(List list, void (Component::*hook)());
    void RunStarts();
    void RunFixedSteps(double scaledSeconds);
    void FlushDestroys();
    void DeliverFocus();
    void DeliverTouches();
    void Unlist(Component& component);
    void DestroyTree(GameObject& object, std::uint64_t settled);
    void CompactLists();
    template <class Visit>
    bool VisitObjects(bool includeInactive, Visit&& visit) const;
    template <class Visit>
    static bool VisitTree(GameObject& object, bool includeInactive, Visit& visit);

    std::unique_ptr<Scene> persistentOwner_;
    Scene* persistent_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<LinkOpener> links_;
    // Touched objects waiting for the next Update, and the batch being delivered (kept to reuse).
    std::vector<Ref<GameObject>> pendingTouches_;
    std::vector<Ref<GameObject>> deliveringTouches_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // Dispatch lists hold the engine's own bookkeeping pointers: an entry is cleared in the same
    // call that disables or destroys its component, and the lists are compacted between runs.
    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    int listRunning_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    double fixedAccumulator_ = 0.0;
    int pendingFocus_ = -1;
    bool quitRequested_ = false;
};

template <class Visit>
bool Engine::VisitTree(GameObject& object, bool includeInactive, Visit& visit)
{
    // Entered for active objects only (unless includeInactive), so a child is active exactly when
    // its own flag is set: no climb to the root per object.
    if (visit(object))
        return true;
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if ((includeInactive || child.activeSelf()) && VisitTree(child, includeInactive, visit))
            return true;
    }
    return false;
}

template <class Visit>
bool Engine::VisitObjects(bool includeInactive, Visit&& visit) const
{
    for (const auto& scene : scenes_) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            GameObject& root = scene->GetRoot(i);
            if ((includeInactive || root.activeInHierarchy()) && VisitTree(root, includeInactive, visit))
                return true;
        }
    }
    for (int i = 0; i < persistent_->rootCount(); ++i) {
        GameObject& root = persistent_->GetRoot(i);
        if ((includeInactive || root.activeInHierarchy()) && VisitTree(root, includeInactive, visit))
            return true;
    }
    return false;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const
{
    T* found = nullptr;
    VisitObjects(includeInactive, [&](GameObject& object) {
        for (const auto& component : object.components()) {
            if (T* typed = component->template As<T>()) {
                found = typed;
                return true;
            }
        }
        return false;
    });
    return found;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const
{
    VisitObjects(includeInactive, [&](GameObject& object) {
        object.GetComponents(out);
        return false;
    });
}

template <class T>
T* Engine::FindStored(Ref<T>& stored) const
{
    if (!stored)
        stored = FindObjectOfType<T>();
    return stored.get();
}

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args)
{
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    systems_.push_back(std::move(system));
    return added;
}

template <class T>
T* Engine::GetSystem() const
{
    for (const auto& system : systems_) {
        if (auto* typed = dynamic_cast<T*>(system.get()))
            return typed;
    }
    return nullptr;
}

}  // namespace engine
