#pragma once
// An ordered multicast list of callbacks that behaves as a value: Add and Remove build a new list,
// and Run walks the list as it stood when the run began, so callbacks added or removed during a run
// (a target removing itself from inside its own call included) take effect from the next run.
// Adding appends even a duplicate; Remove takes out the last equal entry; an empty list is stored
// as no list at all. Running allocates nothing.

#include <memory>
#include <vector>

#include "engine/event/Callback.h"

namespace engine {

class CallbackList {
public:
    void Add(const Callback& callback);
    void Remove(const Callback& callback);
    void Run() const;
    bool empty() const { return !entries_; }
    int size() const { return entries_ ? static_cast<int>(entries_->callbacks.size()) : 0; }

private:
    // One immutable version of the list. `hot` is what a run walks: the anchor and the method,
    // packed; `callbacks` keeps the anchors alive and answers equality.
    struct Version {
        struct Hot {
            const ObjectAnchor* anchor;
            Callback::Invoker invoke;
        };
        std::vector<Callback> callbacks;
        std::vector<Hot> hot;
    };
    static std::shared_ptr<const Version> Build(std::vector<Callback> callbacks);

    std::shared_ptr<const Version> entries_;  // null when empty
};

}  // namespace engine
