#include "engine/event/CallbackList.h"

namespace engine {

void CallbackList::Add(const Callback& callback)
{
    Version& version = Writable();
    const auto index = static_cast<std::uint32_t>(version.callbacks.size());
    version.callbacks.push_back(callback);
    // A callback made for no target never runs, but still counts and can be removed.
    version.hot.push_back({callback.target(), callback.invoker()});
    version.byTarget[callback.target()].push_back(index);
    ++version.live;
}

void CallbackList::Remove(const Callback& callback)
{
    if (!entries_)
        return;
    const auto found = entries_->byTarget.find(callback.target());
    if (found == entries_->byTarget.end())
        return;
    const std::vector<std::uint32_t>& indices = found->second;
    std::size_t at = indices.size();
    while (at > 0 && !(entries_->callbacks[indices[at - 1]] == callback))
        --at;
    if (at == 0)
        return;
    const std::size_t position = at - 1;

    Version& version = Writable();  // may be a copy: find the target's list in it again
    std::vector<std::uint32_t>& mine = version.byTarget[callback.target()];
    version.hot[mine[position]] = {nullptr, nullptr};
    mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(position));  // a target has few entries
    if (mine.empty())
        version.byTarget.erase(callback.target());
    --version.live;
    if (version.callbacks.size() > 2 * version.live + 16)
        version.Compact();
}

void CallbackList::Run() const
{
    // Holding the version keeps it as it stands: a change made during the run copies it first.
    const std::shared_ptr<const Version> version = entries_;
    if (!version)
        return;
    for (const Version::Hot& entry : version->hot) {
        if (!entry.anchor)
            continue;  // removed, or made for no target
        if (Object* target = entry.anchor->target)
            entry.invoke(*static_cast<Component*>(target));
    }
}

CallbackList::Version& CallbackList::Writable()
{
    if (!entries_)
        entries_ = std::make_shared<Version>();
    else if (entries_.use_count() > 1)
        entries_ = std::make_shared<Version>(*entries_);
    return *entries_;
}

void CallbackList::Version::Compact()
{
    std::vector<Callback> keptCallbacks;
    std::vector<Hot> keptHot;
    keptCallbacks.reserve(live);
    keptHot.reserve(live);
    byTarget.clear();
    for (std::size_t i = 0; i < hot.size(); ++i) {
        if (!hot[i].invoke)
            continue;  // removed
        byTarget[callbacks[i].target()].push_back(static_cast<std::uint32_t>(keptCallbacks.size()));
        keptCallbacks.push_back(callbacks[i]);
        keptHot.push_back(hot[i]);
    }
    callbacks = std::move(keptCallbacks);
    hot = std::move(keptHot);
}

}  // namespace engine
