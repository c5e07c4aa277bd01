/*
 * Resolves paths to objects and moves root objects in and out of a scene, passing each as a
 * unique_ptr so that it has one owner at a time.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/Transform.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, bool persistent)
    : engine_(&engine), name_(std::move(name)), persistent_(persistent)
{
}

Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const
{
    if (path.empty() || path.front() != '/')
        return nullptr;
    path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root.get();
        // A root without the child does not end the search, since a later root may share its name.
        // For "/A/B", rootName is "A" and FindChild gets "B".
        if (GameObject* found = root->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

void Scene::AttachRoot(std::unique_ptr<GameObject> object, int index)
{
    if (object->parent_) {
        object->parent_ = nullptr;
        object->transform_->MarkWorldStale();
    }
    object->SetSceneRecursive(this);
    // With 3 roots, an index of 0 to 3 inserts there, while -1 or 4 appends.
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(std::move(object));
    else
        roots_.insert(roots_.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& object)
{
    // From the back: an unload takes the last root each time, so this stays constant per root.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& root) { return root.get() == &object; });
    if (it == roots_.rend())
        return nullptr;
    std::unique_ptr<GameObject> detached = std::move(*it);
    // base() points one past its reverse iterator, so stepping on first makes it name the matched
    // slot, now null.
    roots_.erase(std::next(it).base());
    return detached;
}

}  // namespace engine
