/*
 * Turns parsed JSON into trees of objects and places a copy in a scene only after its whole tree
 * has been built and checked. BuildFromText and the two instantiate methods share BuildObject,
 * which recurses through the children and hands transforms and components to ReadTransform and
 * ReadComponent. One LoadContext travels through a load: its `at` is updated along the way so that
 * an error can say where it arose, and its `roots` are filled before RunDeferred is called. A
 * failure passes up the call chain as null or false, and the unique_ptrs free whatever was built
 * so far.
 */
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/registry/LoadContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using nlohmann::json;

// What a built object remembers of its origin, so Instantiate can build it again.
struct ObjectSource {
    // Keeps the parsed tree alive, because `node` points into it. The document is const, so its
    // nodes do not move.
    std::shared_ptr<const json> document;
    const json* node = nullptr;
    std::string file;
    std::string path;  // the object's path in the file it came from
};

bool ReadFile(const std::string& file, std::string& text, std::string& error)
{
    // Binary mode keeps the bytes as they are, with no newline translation. An empty file still
    // succeeds here with empty text, which Parse then rejects as bad JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Compares each key of `node` with the allowed names and fails at the first stranger, so a
// misspelt optional key is an error instead of being ignored. Absent keys pass; callers test for
// the required ones themselves.
bool CheckKeys(const json& node, std::initializer_list<const char*> allowed, const char* what, LoadContext& context)
{
    for (const auto& [key, unused] : node.items()) {
        bool known = false;
        for (const char* name : allowed)
            known = known || key == name;
        if (!known)
            return context.Fail(std::string("unknown ") + what + " key \"" + key + "\"");
    }
    return true;
}

std::shared_ptr<const json> Parse(const std::string& text, const std::string& file, std::string& error)
{
    // The parser reports faults by throwing. Catching here turns them into a null result with
    // `error` set, the way the rest of the loader signals failure.
    try {
        return std::make_shared<const json>(json::parse(text));
    } catch (const json::exception& e) {
        error = file + ": bad JSON: " + e.what();
        return nullptr;
    }
}

// Fails when two of `objects` (siblings) share a name: a path could not tell them apart.
bool CheckUniqueNames(const std::vector<std::unique_ptr<GameObject>>& objects, const std::string& parentPath,
                      LoadContext& context)
{
    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // emplace leaves an existing entry alone, so on a clash `first` still holds the index of
        // the earlier object. Two children "B" at 0 and 2 under "/A" give "objects 0 and 2 of the
        // children of /A are both named "B"".
        const auto [first, fresh] = seen.emplace(objects[i]->name(), i);
        if (fresh)
            continue;
        context.at = {parentPath + "/" + objects[i]->name(), "", ""};
        const std::string where = parentPath.empty() ? "roots" : "children of " + parentPath;
        return context.Fail("objects " + std::to_string(first->second) + " and " + std::to_string(i) + " of the " +
                            where + " are both named \"" + objects[i]->name() + "\"");
    }
    return true;
}

}  // namespace

std::unique_ptr<BuiltScene> SceneLoader::BuildScene(std::string_view name, std::string& error)
{
    const std::string file = engine_.contentRoot + "/scenes/" + std::string(name) + ".scene.json";
    std::string text;
    if (!ReadFile(file, text, error))
        return nullptr;
    return BuildFromText(name, file, text, error);
}

std::unique_ptr<BuiltScene> SceneLoader::BuildFromText(std::string_view name, const std::string& file,
                                                       const std::string& text, std::string& error)
{
    std::shared_ptr<const json> document = Parse(text, file, error);
    if (!document)
        return nullptr;
    LoadContext context(engine_, file);
    auto built = std::make_unique<BuiltScene>();
    built->name = std::string(name);
    // The order matters: on a const json, operator[] with a missing key is undefined behaviour, so
    // contains() has to come first. The same pattern guards the lookups further down.
    if (!document->is_object() || !document->contains("objects") || !(*document)["objects"].is_array()) {
        error = file + ": a scene file is an object with an \"objects\" list";
        return nullptr;
    }
    if (!CheckKeys(*document, {"objects", "comment"}, "scene", context)) {
        error = context.error();
        return nullptr;
    }
    for (const json& node : (*document)["objects"]) {
        // An empty parent path and depth 1 make this a root, so a node named "Level" gets the path
        // "/Level".
        std::unique_ptr<GameObject> root = BuildObject(document, node, "", 1, context);
        if (!root) {
            error = context.error();
            return nullptr;
        }
        // The context holds plain pointers. They stay valid when the unique_ptr moves into
        // `built`, because the object itself does not move.
        context.roots.push_back(root.get());
        built->roots.push_back(std::move(root));
    }
    // Deferred work waits until the last root exists, since it may concern objects built later
    // than the one that asked for it. Names are checked first because a duplicate would make a
    // path ambiguous.
    if (!CheckUniqueNames(built->roots, "", context) || !context.RunDeferred()) {
        error = context.error();
        return nullptr;
    }
    return built;
}

void SceneLoader::Attach(BuiltScene& built, Scene& scene)
{
    // AttachRoot appends by default, so the roots keep their file order after those already in the
    // scene. The moves leave null pointers behind, which the clear removes.
    for (auto& root : built.roots)
        scene.AttachRoot(std::move(root));
    built.roots.clear();
}

GameObject* SceneLoader::InstantiateFrom(const GameObject& original, Scene& scene, Transform* parent,
                                         std::string& error)
{
    // The source is stored as a pointer to const void, so this cast relies on BuildObject having
    // put an ObjectSource there. The caller must pass an object that has a source, since it is
    // dereferenced without a test.
    const auto* source = static_cast<const ObjectSource*>(original.source().get());
    LoadContext context(engine_, source->file);
    // The copy is built from the file's node, not from the live object, so changes made to
    // `original` since it was loaded are not carried over.
    std::unique_ptr<GameObject> copy = BuildObject(source->document, *source->node, "", 1, context);
    if (!copy) {
        error = context.error();
        return nullptr;
    }
    context.roots.push_back(copy.get());
    // The copy is built as a root, whatever its depth in the file. For a source path of
    // "/Level/Enemy", remapFrom is that path and remapTo is "/Enemy".
    context.remapFrom = source->path;
    context.remapTo = "/" + copy->name();
    if (!context.RunDeferred()) {
        error = context.error();
        return nullptr;
    }
    return Place(std::move(copy), scene, parent);
}

GameObject* SceneLoader::InstantiateTemplateFile(std::string_view name, Scene& scene, Transform* parent,
                                                 std::string& error)
{
    const std::string file = engine_.contentRoot + "/templates/" + std::string(name) + ".template.json";
    std::string text;
    if (!ReadFile(file, text, error))
        return nullptr;
    std::shared_ptr<const json> document = Parse(text, file, error);
    if (!document)
        return nullptr;
    LoadContext context(engine_, file);
    // A template's top-level value is the object itself, with no "objects" list around it as in a
    // scene file.
    std::unique_ptr<GameObject> copy = BuildObject(document, *document, "", 1, context);
    if (!copy) {
        error = context.error();
        return nullptr;
    }
    context.roots.push_back(copy.get());
    // This runs before Place, so a copy that fails here is freed without ever having been in the
    // scene.
    if (!context.RunDeferred()) {
        error = context.error();
        return nullptr;
    }
    return Place(std::move(copy), scene, parent);
}

// Builds one object and, by recursion, its subtree. Children are attached to their parent while
// the parent still belongs to no scene; the finished root is returned for the caller to attach.
std::unique_ptr<GameObject> SceneLoader::BuildObject(const std::shared_ptr<const json>& document, const json& node,
                                                     const std::string& parentPath, int depth, LoadContext& context)
{
    context.at = {};
    // The name is not known yet, so an error up to that point shows "?" in its place, as in
    // "/Level/?".
    context.at.objectPath = parentPath + "/?";
    // Bounds the recursion. A root has depth 1, so level 1000 still builds and level 1001 fails,
    // reported against the "children" of its parent.
    if (depth > kMaxDepth) {
        context.at.objectPath = parentPath;
        context.at.field = "children";
        context.Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        context.Fail("every object needs a \"name\" string");
        return nullptr;
    }
    const std::string name = node["name"].get<std::string>();
    const std::string path = parentPath + "/" + name;
    context.at.objectPath = path;
    // A '/' separates path steps, so an object named "a/b" could not be told from a child "b" of
    // "a".
    if (name.empty() || name.find('/') != std::string::npos) {
        context.Fail("an object name is not empty and has no '/'");
        return nullptr;
    }
    if (!CheckKeys(node, {"name", "tag", "layer", "active", "transform", "components", "children", "comment"}, "object",
                   context))
        return nullptr;

    auto object = std::make_unique<GameObject>(name);
    auto source = std::make_shared<ObjectSource>();
    source->document = document;
    // The address must be that of the node inside `document`, which is why callers iterate and
    // pass nodes by reference; a pointer to a copy would dangle.
    source->node = &node;
    source->file = context.file;
    source->path = path;
    object->setSource(std::move(source));

    if (node.contains("tag")) {
        std::string tag;
        context.at.field = "tag";
        if (!FieldCodec<std::string>::Read(node["tag"], tag, context))
            return nullptr;
        object->setTag(tag);
    }
    if (node.contains("layer")) {
        int layer = 0;
        context.at.field = "layer";
        if (!FieldCodec<int>::Read(node["layer"], layer, context))
            return nullptr;
        if (layer < 0 || layer > 31) {
            context.Fail("a layer is 0 to 31");
            return nullptr;
        }
        object->setLayer(layer);
    }
    if (node.contains("active")) {
        bool active = true;
        context.at.field = "active";
        if (!FieldCodec<bool>::Read(node["active"], active, context))
            return nullptr;
        // Sets the field directly because SetActive would also wake or disable components, and
        // nothing may wake during a build.
        object->activeSelf_ = active;
    }
    // Without this, a later error could still name "tag", "layer" or "active" as its field.
    context.at.field.clear();
    if (node.contains("transform") && !ReadTransform(node["transform"], *object, context))
        return nullptr;
    if (node.contains("components")) {
        if (!node["components"].is_array()) {
            context.at.field = "components";
            context.Fail("expected a list");
            return nullptr;
        }
        for (const json& entry : node["components"]) {
            // Reset for each entry, as the previous component left its type name in `at`.
            context.at = {path, "", ""};
            if (!ReadComponent(entry, *object, context))
                return nullptr;
        }
    }
    if (node.contains("children")) {
        context.at = {path, "", "children"};
        if (!node["children"].is_array()) {
            context.Fail("expected a list");
            return nullptr;
        }
        for (const json& childNode : node["children"]) {
            std::unique_ptr<GameObject> child = BuildObject(document, childNode, path, depth + 1, context);
            if (!child)
                return nullptr;
            object->AttachChild(std::move(child), -1);
        }
        // Siblings are compared once all are attached. The recursion has moved `at` on by now, but
        // the check sets its own location when it fails.
        if (!CheckUniqueNames(object->children_, path, context))
            return nullptr;
    }
    return object;
}

bool SceneLoader::ReadTransform(const json& node, GameObject& object, LoadContext& context)
{
    context.at.component = "Transform";
    if (!node.is_object())
        return context.Fail("expected an object");
    if (!CheckKeys(node, {"position", "rotation", "scale"}, "transform", context))
        return false;
    Transform& transform = object.transform();
    for (const char* key : {"position", "rotation", "scale"}) {
        if (!node.contains(key))
            continue;
        context.at.field = key;
        const json& value = node[key];
        // Comparing the const char* itself with == would compare addresses; the string_view
        // compares the text.
        const std::string_view which = key;
        if (which == "rotation") {
            Quaternion rotation = transform.localRotation;
            if (!FieldCodec<Quaternion>::Read(value, rotation, context))
                return false;
            transform.localRotation = rotation;
            continue;
        }
        // Reads into a local that starts from the current value, and stores it only on success.
        // Keys absent from the file leave the transform's own defaults in place.
        Vector3 read = which == "position" ? transform.localPosition : transform.localScale;
        if (!FieldCodec<Vector3>::Read(value, read, context))
            return false;
        (which == "position" ? transform.localPosition : transform.localScale) = read;
    }
    context.at.component.clear();
    context.at.field.clear();
    return true;
}

bool SceneLoader::ReadComponent(const json& node, GameObject& object, LoadContext& context)
{
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string())
        return context.Fail("every component needs a \"type\" string");
    const std::string typeName = node["type"].get<std::string>();
    context.at.component = typeName;
    const ComponentType* type = engine_.registry.Find(typeName);
    if (!type)
        return context.Fail("unknown component type");
    if (!CheckKeys(node, {"type", "enabled", "fields", "comment"}, "component", context))
        return false;
    std::unique_ptr<Component> created = type->create();
    // The object takes ownership here, so the code below works through the returned reference. If
    // a field fails afterwards, the component is freed along with the object.
    Component& component = object.AddComponent(std::move(created), type->hooks);
    if (node.contains("enabled")) {
        bool enabled = true;
        context.at.field = "enabled";
        if (!FieldCodec<bool>::Read(node["enabled"], enabled, context))
            return false;
        component.setEnabled(enabled);
    }
    if (!node.contains("fields"))
        return true;
    const json& fields = node["fields"];
    if (!fields.is_object()) {
        context.at.field = "fields";
        return context.Fail("expected an object of field values");
    }
    // json keeps its keys sorted, so fields are read in alphabetical order and not in file order:
    // "speed" comes after "health" however they are written. A reader must not depend on the order
    // in the file.
    for (const auto& [fieldName, value] : fields.items()) {
        context.at.field = fieldName;
        auto reader = type->fields.find(fieldName);
        if (reader == type->fields.end())
            return context.Fail("unknown field");
        if (!reader->second(component, value, context))
            return false;
    }
    context.at.field.clear();
    return true;
}

GameObject* SceneLoader::Place(std::unique_ptr<GameObject> object, Scene& scene, Transform* parent)
{
    // Taken before the move, which leaves `object` null.
    GameObject* placed = object.get();
    // A given parent decides where the object goes, and `scene` is then not used.
    if (parent)
        parent->gameObject().AttachChild(std::move(object), -1);
    else
        scene.AttachRoot(std::move(object));
    return placed;
}

}  // namespace engine
