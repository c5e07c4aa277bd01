#pragma once
// Base of every component. The engine calls the lifecycle hooks in its frame order (see
// docs/architecture.md); a component only overrides the hooks it needs, and the engine only
// lists a component for the per-frame calls it actually overrides.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;

// Which per-frame hooks a component class overrides; found at compile time by ComponentHooks<T>.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookAnimatorMove = 1u << 3,  // takes over the animator's root motion on its object
};

// What the per-frame walks look for (the renderer's scene walk and the widget painter), one bit
// each. A class marks itself in its constructor and a class derived from it keeps the mark, so a
// walk tests a bit instead of trying a dynamic_cast for every kind on every component, and
// GetComponent<T> of a marked class (ComponentKindOf<T> names its bit) does the same.
enum ComponentKind : std::uint32_t {
    kKindMeshRenderer = 1u << 0,
    kKindParticleSystem = 1u << 1,
    kKindTerrainCollider = 1u << 2,
    kKindWater = 1u << 3,
    kKindLineRenderer = 1u << 4,
    kKindScreenMaterial = 1u << 5,
    kKindImageEffect = 1u << 6,  // also an engine::ImageEffect (reached by a cross-cast)
    kKindCamera = 1u << 7,
    kKindCameraBrain = 1u << 8,
    kKindLight = 1u << 9,
    kKindRenderSettings = 1u << 10,
    kKindCanvas = 1u << 11,
    kKindCanvasGroup = 1u << 12,
    kKindButton = 1u << 13,
    kKindImage = 1u << 14,
    kKindSlider = 1u << 15,
    kKindText = 1u << 16,
    kKindRectTransform = 1u << 17,
};

// The kind bit of exactly the class T (not of its bases), 0 for a class without one. Each marked
// class specialises it in its own header, next to the class.
template <class T>
struct ComponentKindOf {
    static constexpr std::uint32_t bit = 0;
};

class Component : public Object {
public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& tag() const;

    bool enabled() const { return enabled_; }
    // Enabling runs OnEnable (and Start before the next frame's updates); disabling runs OnDisable.
    // Routines keep running: only deactivating the object ends them.
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;
    // The HookBits of the hooks this component's class overrides.
    std::uint32_t hooks() const { return hooks_; }
    // The ComponentKind bits of this component's class and its bases.
    std::uint32_t kinds() const { return kinds_; }
    // This component as a T, or null: a bit test for a marked class, else a dynamic_cast.
    template <class T>
    T* As();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it then belongs to this component's object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnMouseDown() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnAnimatorMove() {}

    Component() = default;
    ~Component() override = default;

protected:
    void MarkKind(ComponentKind kind) { kinds_ |= kind; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;  // the owning object; set when attached, never changes
    std::uint32_t hooks_ = 0;
    std::uint32_t kinds_ = 0;
    int listIndex_[3] = {-1, -1, -1};  // slots in the engine's update lists, -1 when not listed
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
};

template <class T>
T* Component::As()
{
    if constexpr (ComponentKindOf<T>::bit != 0)
        return (kinds_ & ComponentKindOf<T>::bit) ? static_cast<T*>(this) : nullptr;
    else
        return dynamic_cast<T*>(this);
}

template <class T>
constexpr std::uint32_t ComponentHooks()
{
    std::uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAnimatorMove), void (Component::*)()>)
        bits |= kHookAnimatorMove;
    return bits;
}

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const
{
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return owner_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const
{
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
