/*
 * Keeps the object tree: a parent owns its children and components through unique pointers, while
 * parent_, scene_ and transform_ are plain pointers. Attaching and detaching move ownership and
 * mark the moved transform stale, but start no lifecycle hooks. Those begin in SetActive and
 * AddComponent, which call the engine only for objects in a scene.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject::GameObject(std::string name)
{
    setName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject()
{
    // Children first, then components, each in reverse order of creation.
    while (!children_.empty())
        children_.pop_back();
    // The Transform went in first in the constructor, so popping from the back lets the other
    // components go before it.
    while (!components_.empty())
        components_.pop_back();
}

Engine& GameObject::engine() const
{
    return scene_->engine();
}

// One inactive ancestor makes the whole branch inactive. The scene is checked only at the root, so
// a tree outside any scene counts as inactive throughout.
bool GameObject::activeInHierarchy() const
{
    for (const GameObject* at = this; at; at = at->parent_) {
        if (!at->activeSelf_)
            return false;
        if (!at->parent_ && !at->scene_)
            return false;  // still being built: not in any scene yet
    }
    return true;
}

void GameObject::SetActive(bool value)
{
    if (activeSelf_ == value)
        return;
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    if (scene_)
        engine().hierarchyChanges += 1;
    const bool now = activeInHierarchy();
    if (!scene_)
        return;
    if (!value && !now) {
        // Inside a tree whose deactivation is under way (a component's OnDisable hiding a child
        // the walk has not reached yet), this object's components may still be enabled, and the
        // walk will skip it now that it is inactive itself: disable them here.
        engine().DeactivateHierarchy(*this);
        return;
    }
    // Switching on a child below an inactive parent gives false before and after: its flag is
    // stored, but no hooks are due yet.
    if (was == now)
        return;
    if (now)
        engine().ActivateHierarchy(*this);
    else
        engine().DeactivateHierarchy(*this);
}

int GameObject::siblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    if (from < 0)
        return;
    // The index is the place in the finished list, since removal comes before insertion: moving A
    // to 2 in A B C D leaves B C D, then gives B C A D.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

std::string GameObject::path() const
{
    std::string result;
    for (const GameObject* at = this; at; at = at->parent_)
        result.insert(0, "/" + at->name());
    return result;
}

GameObject* GameObject::FindChild(std::string_view relativePath) const
{
    const std::size_t slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child.get();
        // Siblings may share a name, so a failed search below one match goes on to the next: "a/b"
        // finds b under the second a when the first has none.
        if (GameObject* found = child->FindChild(relativePath.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::uint32_t hooks)
{
    component->owner_ = this;
    component->hooks_ = hooks;
    // The reference stays good even if the vector grows while the component wakes, because the
    // component itself lives on the heap.
    Component& added = *component;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy())
        engine().WakeComponent(added);
    return added;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index)
{
    child->parent_ = this;
    child->transform_->MarkWorldStale();
    child->SetSceneRecursive(scene_);
    if (index < 0 || index > static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

// Returns null unless the object is a direct child. The detached tree keeps its scene_ pointers
// until SetSceneRecursive runs on it again, as AttachChild does.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end())
        return nullptr;
    std::unique_ptr<GameObject> detached = std::move(*it);
    children_.erase(it);
    detached->parent_ = nullptr;
    detached->transform_->MarkWorldStale();
    return detached;
}

void GameObject::SetSceneRecursive(Scene* scene)
{
    scene_ = scene;
    for (const auto& child : children_)
        child->SetSceneRecursive(scene);
}

}  // namespace engine
