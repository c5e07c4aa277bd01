#pragma once
// A loaded scene: a name and the root objects it owns. The Engine owns the scenes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isPersistent() const { return persistent_; }
    // The scene is being unloaded (or torn down with the engine): its objects are going, all of them.
    bool unloading() const { return unloading_; }
    Engine& engine() const { return *engine_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject& GetRoot(int index) const { return *roots_[static_cast<std::size_t>(index)]; }
    // An object by path "/Root/Child" (inactive ones included); null when there is none.
    GameObject* Find(std::string_view path) const;

    Scene(Engine& engine, std::string name, bool persistent);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneLoader;

    void AttachRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject& object);

    Engine* engine_;
    std::string name_;
    bool persistent_;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
