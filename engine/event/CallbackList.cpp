#include "engine/event/CallbackList.h"

namespace engine {

void CallbackList::Add(const Callback& callback)
{
    auto next = entries_ ? std::make_shared<std::vector<Callback>>(*entries_) : std::make_shared<std::vector<Callback>>();
    next->push_back(callback);
    entries_ = std::move(next);
}

void CallbackList::Remove(const Callback& callback)
{
    if (!entries_)
        return;
    for (std::size_t i = entries_->size(); i-- > 0;) {
        if (!((*entries_)[i] == callback))
            continue;
        if (entries_->size() == 1) {
            entries_.reset();
            return;
        }
        auto next = std::make_shared<std::vector<Callback>>(*entries_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries_ = std::move(next);
        return;
    }
}

void CallbackList::Run() const
{
    // Holding the snapshot keeps it alive even if a callback replaces entries_.
    const std::shared_ptr<const std::vector<Callback>> snapshot = entries_;
    if (!snapshot)
        return;
    for (const Callback& callback : *snapshot)
        callback();
}

}  // namespace engine
