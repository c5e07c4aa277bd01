#include "engine/registry/LoadContext.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool LoadContext::Fail(std::string_view what)
{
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
    std::string_view rest = path.substr(1);
    const std::size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (GameObject* found = root->FindChild(rest.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

}  // namespace engine
