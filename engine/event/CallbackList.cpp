#include "engine/event/CallbackList.h"

namespace engine {

void CallbackList::Add(const Callback& callback)
{
    std::vector<Callback> next = entries_ ? entries_->callbacks : std::vector<Callback>();
    next.push_back(callback);
    entries_ = Build(std::move(next));
}

void CallbackList::Remove(const Callback& callback)
{
    if (!entries_)
        return;
    const std::vector<Callback>& current = entries_->callbacks;
    for (std::size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == callback))
            continue;
        std::vector<Callback> next = current;
        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = next.empty() ? nullptr : Build(std::move(next));
        return;
    }
}

void CallbackList::Run() const
{
    // Holding the version keeps it alive even if a callback replaces entries_.
    const std::shared_ptr<const Version> version = entries_;
    if (!version)
        return;
    for (const Version::Hot& entry : version->hot) {
        if (Object* target = entry.anchor->target)
            entry.invoke(*static_cast<Component*>(target));
    }
}

std::shared_ptr<const CallbackList::Version> CallbackList::Build(std::vector<Callback> callbacks)
{
    auto version = std::make_shared<Version>();
    version->hot.reserve(callbacks.size());
    for (const Callback& callback : callbacks) {
        if (callback.target())  // a callback made for no target never runs
            version->hot.push_back({callback.target(), callback.invoker()});
    }
    version->callbacks = std::move(callbacks);
    return version;
}

}  // namespace engine
