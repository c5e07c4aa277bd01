#pragma once
// An ordered multicast list of callbacks that behaves as a value: Run walks the list as it stood
// when the run began, so callbacks added or removed during a run (a target removing itself from
// inside its own call included) take effect from the next run. Adding appends even a duplicate;
// Remove takes out the last equal entry. Running allocates nothing.
//
// Copy on write, only when needed: a run holds the current version; Add and Remove change the
// version in place while nobody else holds it, and copy it first while a run does. Outside a run
// both are O(1) amortised: removed entries leave a gap that runs skip, an index by target finds
// the last equal entry, and the gaps are squeezed out once they outnumber the live entries.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/event/Callback.h"

namespace engine {

class CallbackList {
public:
    void Add(const Callback& callback);
    void Remove(const Callback& callback);
    void Run() const;
    bool empty() const { return size() == 0; }
    int size() const { return entries_ ? static_cast<int>(entries_->live) : 0; }

private:
    // One version of the list. `hot` is what a run walks: the anchor and the method, packed (a
    // removed entry has neither); `callbacks` keeps the anchors alive and answers equality;
    // `byTarget` lists each target's entries in order, for Remove.
    struct Version {
        struct Hot {
            const ObjectAnchor* anchor;
            Callback::Invoker invoke;
        };
        std::vector<Callback> callbacks;
        std::vector<Hot> hot;
        std::unordered_map<const ObjectAnchor*, std::vector<std::uint32_t>> byTarget;
        std::size_t live = 0;

        void Compact();
    };
    // The version to change: the current one when nobody else holds it, else a fresh copy.
    Version& Writable();

    std::shared_ptr<Version> entries_;  // null until the first Add
};

}  // namespace engine
