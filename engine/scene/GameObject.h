#pragma once
// A game object: a name, a tag, a layer (0-31), an active flag, its transform and its components.
// It owns its components and its children; its Scene owns the root objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;

class GameObject : public Object {
public:
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // True from the moment a Destroy of this object takes effect: its components' OnDisable during
    // the destruction can tell a teardown from a plain deactivation.
    bool destroying() const { return destroying_; }
    // Activating wakes and enables the components that become active; deactivating disables them
    // and ends the routines of every object that stops being active.
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& GetChild(int index) const { return *children_[static_cast<std::size_t>(index)]; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    // "/Root/Child/Grandchild" within the scene.
    std::string path() const;
    // A descendant by relative path "Child/Grandchild"; null when there is none.
    GameObject* FindChild(std::string_view relativePath) const;

    // Adds a component of type T (registered or not) and wakes it when the object is active.
    template <class T>
    T& AddComponent();
    Component& AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Searches this object, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::shared_ptr<const void>& source() const { return source_; }
    void setSource(std::shared_ptr<const void> source) { source_ = std::move(source); }

    explicit GameObject(std::string name);
    ~GameObject() override;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class SceneLoader;
    friend class Component;

    void AttachChild(std::unique_ptr<GameObject> child, int index);
    std::unique_ptr<GameObject> DetachChild(GameObject& child);
    void SetSceneRecursive(Scene* scene);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;       // owning scene; set when attached
    GameObject* parent_ = nullptr;  // owning parent, or null for a root
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    // Where the object came from in a scene or template file, kept so Instantiate can copy it.
    // Shares the parsed document; empty for objects made in code.
    std::shared_ptr<const void> source_;
};

}  // namespace engine

#include "engine/scene/Component.h"

namespace engine {

template <class T>
T& GameObject::AddComponent()
{
    return static_cast<T&>(AddComponent(std::make_unique<T>(), ComponentHooks<T>()));
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& component : components_) {
        if (T* typed = component->template As<T>())
            return typed;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const
{
    for (const auto& component : components_) {
        if (T* typed = component->template As<T>())
            out.push_back(typed);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (const auto& child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* at = this; at; at = at->parent_) {
        if (T* found = at->GetComponent<T>())
            return found;
    }
    return nullptr;
}

}  // namespace engine
