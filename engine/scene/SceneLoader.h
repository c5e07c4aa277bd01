#pragma once
// Turns scene and template files into objects. Everything is checked before anything wakes: bad
// JSON, unknown keys, types, fields or operations, wrong value types and references to no object
// fail the whole load with one error naming the file, the object path, the component and the field.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class GameObject;
class LoadContext;
class Scene;
class Transform;

// A scene built from its file but not yet attached to a scene or woken.
struct BuiltScene {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

class SceneLoader {
public:
    // Deepest nesting a scene or template file may have (a root is level 1); deeper files fail to
    // load. Rigged characters sit about 25 levels deep, so this leaves ample room.
    static constexpr int kMaxDepth = 1000;

    // Reads "<contentRoot>/scenes/<name>.scene.json" and builds it. Null, with `error`, on any fault.
    std::unique_ptr<BuiltScene> BuildScene(std::string_view name, std::string& error);
    // Builds from text already read; `file` names it in errors.
    std::unique_ptr<BuiltScene> BuildFromText(std::string_view name, const std::string& file, const std::string& text,
                                              std::string& error);
    // Moves built roots into `scene` (without waking them); returns the first root.
    static void Attach(BuiltScene& built, Scene& scene);

    // A fresh copy of `original` from its source file, attached under `parent` (or at the root of
    // `scene`) but not yet woken.
    GameObject* InstantiateFrom(const GameObject& original, Scene& scene, Transform* parent, std::string& error);
    GameObject* InstantiateTemplateFile(std::string_view name, Scene& scene, Transform* parent, std::string& error);

    explicit SceneLoader(Engine& engine) : engine_(engine) {}

private:
    std::unique_ptr<GameObject> BuildObject(const std::shared_ptr<const nlohmann::json>& document,
                                            const nlohmann::json& node, const std::string& parentPath,
                                            int depth, LoadContext& context);
    bool ReadTransform(const nlohmann::json& node, GameObject& object, LoadContext& context);
    bool ReadComponent(const nlohmann::json& node, GameObject& object, LoadContext& context);
    GameObject* Place(std::unique_ptr<GameObject> object, Scene& scene, Transform* parent);

    Engine& engine_;
};

}  // namespace engine
