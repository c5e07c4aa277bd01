/*
 * Keeps the first error of a load and resolves object references by path. Readers queue resolvers
 * with Defer while objects are being built; RunDeferred then indexes everything under roots and
 * runs them in order, each under the file location saved with it. The roots must be complete by
 * then, since paths within the load are looked up in that index.
 */
#include "engine/registry/LoadContext.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool LoadContext::Fail(std::string_view what)
{
    // Later calls change nothing, so an outer caller may report a general message without losing
    // the precise one.
    if (!error_.empty())
        return false;
    error_ = file;
    for (const std::string* part : {&at.objectPath, &at.component, &at.field}) {
        if (!part->empty())
            error_ += ": " + *part;
    }
    error_ += ": ";
    error_ += what;
    return false;
}

void LoadContext::Defer(std::function<bool(LoadContext&)> resolve)
{
    deferred_.push_back({at, std::move(resolve)});
}

bool LoadContext::RunDeferred()
{
    BuildIndex();
    // A resolver must not call Defer, as growing deferred_ would invalidate this loop.
    for (Pending& pending : deferred_) {
        at = pending.at;
        if (!pending.resolve(*this))
            return Fail("could not be resolved");
    }
    deferred_.clear();
    return !failed();
}

GameObject* LoadContext::Resolve(std::string_view path) const
{
    // With remapFrom "/Effects/Dust" and remapTo "/Dust", "/Effects/Dust/Smoke" becomes
    // "/Dust/Smoke", while "/Effects/Dusty" fails the '/' test. A mapped path gets no fallback to
    // the loaded scenes.
    if (!remapFrom.empty() && path.substr(0, remapFrom.size()) == remapFrom &&
        (path.size() == remapFrom.size() || path[remapFrom.size()] == '/')) {
        const std::string mapped = remapTo + std::string(path.substr(remapFrom.size()));
        return ResolveInRoots(mapped);
    }
    if (GameObject* own = ResolveInRoots(path))
        return own;
    return engine.FindByPath(path);
}

GameObject* LoadContext::ResolveInRoots(std::string_view path) const
{
    if (path.empty() || path.front() != '/')
        return nullptr;
    const GameObject* parent = nullptr;
    GameObject* found = nullptr;
    std::string_view rest = path.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        const auto entry = index_.find({parent, rest.substr(0, slash)});
        if (entry == index_.end())
            return nullptr;
        found = entry->second;
        if (slash == std::string_view::npos)
            return found;
        parent = found;
        rest = rest.substr(slash + 1);
    }
}

std::size_t LoadContext::ChildKeyHash::operator()(const ChildKey& key) const
{
    const std::size_t name = std::hash<std::string_view>()(key.second);
    return name ^ (std::hash<const void*>()(key.first) + 0x9e3779b97f4a7c15ull + (name << 6) + (name >> 2));
}

void LoadContext::BuildIndex()
{
    index_.clear();
    std::vector<GameObject*> pending;
    for (GameObject* root : roots) {
        index_.emplace(ChildKey{nullptr, root->name()}, root);  // the first of equal names wins
        pending.push_back(root);
    }
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        for (int i = 0; i < object->childCount(); ++i) {
            GameObject& child = object->GetChild(i);
            // Keys include the parent, so visiting order matters only among siblings, where the
            // lowest index keeps a shared name.
            index_.emplace(ChildKey{object, child.name()}, &child);
            pending.push_back(&child);
        }
    }
}

}  // namespace engine
