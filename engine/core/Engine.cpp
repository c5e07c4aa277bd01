/*
 * Runs the game frame by frame, owns the scenes, and takes objects and components through waking,
 * enabling, starting, disabling and destruction. Frame calls its phases in a fixed order.
 * EnableComponent puts a component in the hook lists and the start queue; RunStarts and RunList
 * work through those, and Unlist blanks the entries again. Hooks may create, disable or destroy
 * objects in the middle of a pass, so several loops go by index, hold Refs or leave work to a
 * later phase. hierarchyChanges tells them cheaply whether an object's active state may have
 * changed.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

namespace {
constexpr double kStepEpsilon = 1e-9;  // absorbs rounding when frames are whole multiples of the step
}

Engine::Engine()
    : scenes(*this),
      persistentOwner_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", true)),
      persistent_(persistentOwner_.get()),
      preferences_(std::make_unique<MemoryPreferenceStore>()),
      links_(std::make_unique<RecordingLinkOpener>())
{
}

Engine::~Engine()
{
    // Orderly teardown: every object gets its OnDisable and OnDestroy while the engine still stands.
    while (!scenes_.empty())
        UnloadScene(*scenes_.back());
    persistent_->unloading_ = true;
    while (persistent_->rootCount() > 0)
        DestroyImmediate(persistent_->GetRoot(persistent_->rootCount() - 1));
    // Systems go last because OnDisable hooks may still look them up, as virtual cameras do to
    // leave the CameraSystem.
    systems_.clear();
}

void Engine::SetPreferences(std::unique_ptr<PreferenceStore> store)
{
    // A null store is ignored and the current one kept, so Frame can poll preferences_ without a
    // check.
    if (store)
        preferences_ = std::move(store);
}

void Engine::SetLinkOpener(std::unique_ptr<LinkOpener> opener)
{
    if (opener)
        links_ = std::move(opener);
}

// --- objects ---

GameObject& Engine::CreateGameObject(std::string name, Scene* scene)
{
    if (!scene)
        scene = activeScene();
    if (!scene)
        scene = &CreateScene("Untitled");
    auto object = std::make_unique<GameObject>(std::move(name));
    // Taken before the move empties `object`; from AttachRoot on, the scene owns it.
    GameObject& created = *object;
    scene->AttachRoot(std::move(object));
    WakeAttached(created);
    return created;
}

void Engine::Destroy(GameObject& object)
{
    // Only queued: FlushDestroys does the work at the end of the frame, so the object stays usable
    // for the rest of the current phase.
    pendingDestroy_.emplace_back(&object);
}

void Engine::Destroy(Component& component)
{
    pendingDestroy_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object)
{
    DestroyTree(object, hierarchyChanges + 1);  // never equal: the object itself is checked
}

// Deactivates the whole subtree first, then destroys children before their parent, then calls
// OnDestroy on the object's own components and frees it. `settled` is the value of
// hierarchyChanges at which the caller knew this object to be inactive.
void Engine::DestroyTree(GameObject& object, std::uint64_t settled)
{
    if (object.destroying_)
        return;
    object.destroying_ = true;
    // The parent's tree was deactivated when the counter stood at `settled`: while it has not
    // moved, this object is inactive too, without a climb to the root.
    if (settled != hierarchyChanges && object.activeInHierarchy())
        DeactivateHierarchy(object);
    // Read again because OnDisable hooks may have moved the counter. If it moves once more during
    // one child's teardown, the remaining children no longer match and check their own active
    // state.
    settled = hierarchyChanges;
    // Backwards, because each call detaches its child from this object and would shift the ones
    // after it.
    for (int i = object.childCount() - 1; i >= 0; --i)
        DestroyTree(object.GetChild(i), settled);
    for (const auto& component : object.components_) {
        // A component that was never awoken gets no OnDestroy; it is simply freed with the object.
        if (component->awoken_ && !component->destroying_) {
            component->destroying_ = true;
            Unlist(*component);
            component->OnDestroy();
        }
    }
    routines.StopAllOnObject(object);  // every routine of every component on the object
    // Detaching hands over ownership from the parent or the scene, so the reset below frees the
    // object and `object` dangles afterwards.
    std::unique_ptr<GameObject> owned = object.parent() ? object.parent()->DetachChild(object)
                                                        : object.scene_->DetachRoot(object);
    owned.reset();
}

void Engine::DestroyImmediate(Component& component)
{
    GameObject& owner = component.gameObject();
    // An object keeps its transform for life, so a request to destroy that alone is ignored, as is
    // a repeated one from inside OnDisable's or OnDestroy's successor calls once destroying_ is
    // set.
    if (&component == &owner.transform() || component.destroying_)
        return;
    if (component.enableCalled_)
        DisableComponent(component);
    component.destroying_ = true;
    Unlist(component);
    if (component.awoken_)
        component.OnDestroy();
    routines.StopAllOf(component);
    // Erasing the entry frees the component, so its hooks and routines have to be finished by now.
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
               list.end());
}

void Engine::DontDestroyOnLoad(GameObject& object)
{
    // Scenes own only root objects, so the whole tree around `object` moves, not just the object
    // itself.
    GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (root->scene_ == persistent_)
        return;
    std::unique_ptr<GameObject> moved = root->scene_->DetachRoot(*root);
    if (moved)
        persistent_->AttachRoot(std::move(moved));
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent)
{
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent)
{
    if (!original.source()) {
        debug.LogError("Instantiate: '" + original.name() + "' was made in code and has no template to copy");
        return nullptr;
    }
    // The parent decides the scene; without one the copy joins the original's scene, and failing
    // that the active one.
    Scene* scene = parent ? &parent->gameObject().scene() : (original.scene_ ? original.scene_ : activeScene());
    std::string error;
    GameObject* copy = SceneLoader(*this).InstantiateFrom(original, *scene, parent, error);
    if (!copy) {
        debug.LogError(error);
        return nullptr;
    }
    // The pose is set before waking, so Awake and OnEnable already see the final position.
    copy->transform().SetPositionAndRotation(position, rotation);
    // A copy of an inactive original still comes out active itself, though it stays asleep under
    // an inactive parent.
    copy->activeSelf_ = true;
    WakeAttached(*copy);
    return copy;
}

GameObject* Engine::InstantiateTemplate(std::string_view name, Transform* parent)
{
    Scene* scene = parent ? &parent->gameObject().scene() : activeScene();
    if (!scene)
        scene = &CreateScene("Untitled");
    std::string error;
    GameObject* copy = SceneLoader(*this).InstantiateTemplateFile(name, *scene, parent, error);
    if (!copy) {
        debug.LogError(error);
        return nullptr;
    }
    WakeAttached(*copy);
    return copy;
}

// --- search ---

GameObject* Engine::FindWithTag(std::string_view tag) const
{
    GameObject* found = nullptr;
    VisitObjects(false, [&](GameObject& object) {
        if (object.tag() != tag)
            return false;
        found = &object;
        return true;
    });
    return found;
}

// Appends to `out` without clearing it, so a caller that reuses the vector has to empty it first.
void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    VisitObjects(false, [&](GameObject& object) {
        if (object.tag() == tag)
            out.push_back(&object);
        return false;
    });
}

GameObject* Engine::FindByPath(std::string_view path) const
{
    // Scenes are searched in the order they were created and the persistent one last; the first
    // match wins.
    for (const auto& scene : scenes_) {
        if (GameObject* found = scene->Find(path))
            return found;
    }
    return persistent_->Find(path);
}

// --- scenes ---

Scene& Engine::CreateScene(std::string name)
{
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), false));
    ++scenesCreated;
    return *scenes_.back();
}

Scene* Engine::activeScene() const
{
    // The oldest scene still loaded is the active one, so unloading it passes the role to the next
    // in the list.
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

void Engine::UnloadScene(Scene& scene)
{
    if (&scene == persistent_)
        return;
    scene.unloading_ = true;
    // The count is read anew each round, since hooks may add or remove roots while one is
    // destroyed.
    while (scene.rootCount() > 0)
        DestroyImmediate(scene.GetRoot(scene.rootCount() - 1));
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; }),
                  scenes_.end());
}

// --- the frame ---

void Engine::Frame(double realDeltaSeconds)
{
    const float real = static_cast<float>(realDeltaSeconds);
    time.frameCount += 1;
    time.unscaledDeltaTime = real;
    time.unscaledTime += realDeltaSeconds;
    // The cap applies before the time scale: with a maximum of 0.1 and a scale of 0.5, a frame of
    // 1 second moves game time on by 0.05, while unscaledTime takes the full second.
    const double scaled = std::min(realDeltaSeconds, static_cast<double>(time.maximumDeltaTime)) * time.timeScale;
    time.time += scaled;

    input.Latch(real);                                   // 1. input
    RunFixedSteps(scaled);                               // 2. fixed steps and physics
    // Set only now because the fixed steps leave deltaTime at the length of a fixed step.
    time.deltaTime = static_cast<float>(scaled);
    RunStarts();                                         // 3. Start
    RunList(kUpdate, &Component::Update);                // 4. Update, touches
    for (const auto& system : systems_)
        system->AfterUpdate(*this);
    DeliverTouches();
    routines.ResumeDue({time.time, time.unscaledTime, time.frameCount});  // 5. routines
    for (const auto& system : systems_)                  // 6. animation, timelines, tweens
        system->Animate(*this, time.deltaTime);
    RunList(kLateUpdate, &Component::LateUpdate);        // 7. LateUpdate, camera brain
    for (const auto& system : systems_)
        system->AfterLateUpdate(*this, time.deltaTime);
    // Destroys come before the scene work, so objects queued during this frame are gone when
    // scenes.Advance runs.
    FlushDestroys();                                     // 8. destroys, scene loads, focus
    scenes.Advance();
    DeliverFocus();
    preferences_->Poll();
}

bool Engine::TouchCollider(GameObject& object)
{
    if (!object.GetComponent<Collider>())
        return false;
    pendingTouches_.emplace_back(object);
    return true;
}

void Engine::DeliverTouches()
{
    // Touches queued while delivering (by an OnMouseDown) wait for the next frame.
    deliveringTouches_.swap(pendingTouches_);
    for (const Ref<GameObject>& touched : deliveringTouches_) {
        GameObject* object = touched.get();
        // The object may have been destroyed or deactivated since the touch was queued.
        if (!object || !object->activeInHierarchy())
            continue;
        // An OnMouseDown may destroy the object; `keep` then turns false and ends the loop before
        // the component list is read again.
        const Ref<GameObject> keep(object);
        for (std::size_t i = 0; keep && i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            if (component->isActiveAndEnabled())
                component->OnMouseDown();
        }
    }
    deliveringTouches_.clear();
}

void Engine::RunFixedSteps(double scaledSeconds)
{
    fixedAccumulator_ += scaledSeconds;
    const double step = time.fixedDeltaTime;
    // A step of zero or less would never drain the accumulator, and the loop below would not end.
    if (step <= 0.0)
        return;
    if (fixedAccumulator_ + kStepEpsilon >= step)
        RunStarts();  // a component's Start comes before its first FixedUpdate too
    // With a step of 0.02 and 0.05 seconds gathered, two steps run and 0.01 is carried into the
    // next frame.
    while (fixedAccumulator_ + kStepEpsilon >= step) {
        fixedAccumulator_ -= step;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += step;
        RunList(kFixedUpdate, &Component::FixedUpdate);
        // Systems step after every FixedUpdate, so what those hooks set counts in the same step.
        for (const auto& system : systems_)
            system->PhysicsStep(*this, time.fixedDeltaTime);
        time.inFixedStep = false;
    }
}

void Engine::RunStarts()
{
    // Start may enable further components; they are started in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i].get();
        // A component can be queued twice if it is disabled and enabled again before this pass;
        // started_ drops the second entry. One that is inactive now is dropped too, and
        // EnableComponent queues it again later.
        if (!component || component->started_ || !component->isActiveAndEnabled())
            continue;
        component->started_ = true;
        component->Start();
    }
    pendingStart_.clear();
}

void Engine::RunList(List list, void (Component::*hook)())
{
    ++listRunning_;
    auto& entries = lists_[list];
    const std::size_t count = entries.size();  // components listed during the run wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = entries[i];
        // Entries go null when a component is disabled during the run. One enabled since the last
        // RunStarts is already listed but gets no hook before its Start.
        if (component && component->started_)
            (component->*hook)();
    }
    --listRunning_;
    // Compacting moves entries, which would upset an outer run still counting through a list, so
    // only the outermost one does it.
    if (listRunning_ == 0)
        CompactLists();
}

void Engine::FlushDestroys()
{
    // The size is read each round, so destroys queued by an OnDisable or OnDestroy are carried out
    // in this same pass. A null target fails both casts and is skipped.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* target = pendingDestroy_[i].get();
        if (auto* object = dynamic_cast<GameObject*>(target))
            DestroyImmediate(*object);
        else if (auto* component = dynamic_cast<Component*>(target))
            DestroyImmediate(*component);
    }
    pendingDestroy_.clear();
}

void Engine::DeliverFocus()
{
    if (pendingFocus_ < 0)
        return;
    const bool focused = pendingFocus_ == 1;
    // Cleared before the hooks run, so a focus change that arrives during delivery is kept for the
    // next frame.
    pendingFocus_ = -1;
    // Collected first because the hooks may create or destroy objects, which must not happen
    // during the walk; the Refs show which targets still exist.
    std::vector<Ref<Component>> targets;
    VisitObjects(false, [&](GameObject& object) {
        for (const auto& component : object.components()) {
            if (component->isActiveAndEnabled())
                targets.emplace_back(component.get());
        }
        return false;
    });
    for (const auto& target : targets) {
        if (Component* component = target.get())
            component->OnApplicationFocus(focused);
    }
}

// --- lifecycle ---

void Engine::WakeAttached(GameObject& root)
{
    if (root.activeInHierarchy())
        ActivateHierarchy(root);
}

// Wakes or enables the object's own components in list order, then its active children, so a
// parent's components are awake before those below it.
void Engine::ActivateHierarchy(GameObject& object)
{
    const Ref<GameObject> alive(object);
    std::uint64_t changes = hierarchyChanges;
    // Still alive and active after a wake; the climb to the root only when something changed.
    auto stillActive = [&] {
        if (!alive)
            return false;
        if (hierarchyChanges == changes)
            return true;
        // Remembering the new count is enough: if the climb finds the object inactive the caller
        // returns, otherwise the answer holds until the counter moves again.
        changes = hierarchyChanges;
        return object.activeInHierarchy();
    };
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.awoken_)
            WakeComponent(component);
        else if (component.enabled_ && !component.enableCalled_)
            EnableComponent(component);
        if (!stillActive())
            return;  // a wake deactivated or destroyed its own object
    }
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        // A child switched off by itself stays asleep with everything below it.
        if (child.activeSelf_)
            ActivateHierarchy(child);
        if (!stillActive())
            return;
    }
}

void Engine::DeactivateHierarchy(GameObject& object)
{
    for (const auto& component : object.components_) {
        // enableCalled_ pairs the hooks: only a component that had its OnEnable gets an OnDisable.
        if (component->enableCalled_)
            DisableComponent(*component);
    }
    routines.StopAllOnObject(object);
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (child.activeSelf_)
            DeactivateHierarchy(child);
    }
}

void Engine::WakeComponent(Component& component)
{
    if (component.awoken_)
        return;
    // Set before the call, so an Awake that leads back here does not run twice.
    component.awoken_ = true;
    const std::uint64_t changes = hierarchyChanges;  // callers wake components of active objects
    component.Awake();
    // Awake may have disabled, destroyed or already enabled the component, or deactivated its
    // object, so all of that is checked again. An unmoved counter spares the climb to the root.
    if (component.enabled_ && !component.enableCalled_ && !component.destroying_ &&
        (changes == hierarchyChanges || component.gameObject().activeInHierarchy()))
        EnableComponent(component);
}

void Engine::EnableComponent(Component& component)
{
    component.enableCalled_ = true;
    // The order must match the List values, since one index serves both `bits` and lists_.
    const std::uint32_t bits[kListCount] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
    for (int list = 0; list < kListCount; ++list) {
        if ((component.hooks_ & bits[list]) && component.listIndex_[list] < 0) {
            component.listIndex_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back(&component);
        }
    }
    if (!component.started_)
        pendingStart_.emplace_back(&component);
    // Called last, so that an OnEnable that disables its own component finds the list entries in
    // place for Unlist to remove.
    component.OnEnable();
}

void Engine::DisableComponent(Component& component)
{
    component.enableCalled_ = false;
    Unlist(component);
    component.OnDisable();
}

void Engine::Unlist(Component& component)
{
    for (int list = 0; list < kListCount; ++list) {
        const int index = component.listIndex_[list];
        if (index < 0)
            continue;
        // The slot is blanked rather than erased, which keeps every other listIndex_ valid and
        // lets a RunList in progress carry on.
        lists_[list][static_cast<std::size_t>(index)] = nullptr;
        component.listIndex_[list] = -1;
        listDirty_[list] = true;
    }
}

void Engine::CompactLists()
{
    for (int list = 0; list < kListCount; ++list) {
        if (!listDirty_[list])
            continue;
        auto& entries = lists_[list];
        std::size_t kept = 0;
        // Closes the gaps in order: {A, null, C} becomes {A, C}, and C's index goes from 2 to 1.
        // Writing in place works because `kept` never passes the entry being read.
        for (Component* component : entries) {
            if (!component)
                continue;
            component->listIndex_[list] = static_cast<int>(kept);
            entries[kept++] = component;
        }
        entries.resize(kept);
        listDirty_[list] = false;
    }
}

}  // namespace engine
