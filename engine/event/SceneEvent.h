#pragma once
// A scene event: calls wired in the scene file (target, operation, one fixed argument) and runtime
// listeners added by code. Invoke runs the wired calls, then the listeners, each in order; a call
// whose target is gone is skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/EventArg.h"

namespace engine {

class SceneEvent {
public:
    struct PersistentCall {
        Ref<Object> target;
        std::string call;  // operation name, for messages
        EventArg arg;
        std::function<void(Object&, const EventArg&)> invoke;
    };
    using ListenerId = std::uint64_t;

    std::vector<PersistentCall> calls;

    void Invoke() const;
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    // Removes runtime listeners only; the wired calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(calls.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    struct Listener {
        ListenerId id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
