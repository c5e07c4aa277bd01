#pragma once
// State of one scene or template load: where in the file the loader is (for error messages), the
// object references still to resolve once every object exists, and the first error met.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class LoadContext {
public:
    struct Location {
        std::string objectPath;
        std::string component;
        std::string field;
    };

    Engine& engine;
    std::string file;
    Location at;

    // Records the first error, as "<file>: <object>: <component>: <field>: <what>"; returns false.
    bool Fail(std::string_view what);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Runs after every object of the load exists; the resolver reports through Fail.
    void Defer(std::function<bool(LoadContext&)> resolve);
    // Indexes the objects under `roots` once, then runs the deferred resolvers in order.
    bool RunDeferred();

    // An object of this load by scene path; falls back to the loaded scenes for paths outside the
    // load (templates may point at scene objects). Null when there is none.
    GameObject* Resolve(std::string_view path) const;

    // Roots built so far, and (for copies of a template) the path prefix that maps onto them.
    std::vector<GameObject*> roots;
    std::string remapFrom;  // e.g. "/Effects/Dust": paths below it resolve inside the copy
    std::string remapTo;    // the copy's own path prefix, e.g. "/Dust"

    explicit LoadContext(Engine& owner, std::string fileName) : engine(owner), file(std::move(fileName)) {}

private:
    struct Pending {
        Location at;
        std::function<bool(LoadContext&)> resolve;
    };
    // (parent or null for a root, name) -> object; names are views into the objects' own names.
    using ChildKey = std::pair<const GameObject*, std::string_view>;
    struct ChildKeyHash {
        std::size_t operator()(const ChildKey& key) const;
    };

    void BuildIndex();
    GameObject* ResolveInRoots(std::string_view path) const;

    std::vector<Pending> deferred_;
    // Filled by RunDeferred, so a reference costs one lookup per path segment however many
    // objects the load has.
    std::unordered_map<ChildKey, GameObject*, ChildKeyHash> index_;
    std::string error_;
};

}  // namespace engine
