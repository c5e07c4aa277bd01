#pragma once
// A scene event: calls wired in the scene file (target, operation, one fixed argument) and runtime
// listeners added by code. Invoke runs the wired calls, then the listeners, each in order; a call
// whose target is gone is skipped.
//
// An event invoked again while it runs (a button whose click presses a button that presses it back)
// refuses the inner invocation, so a loop of calls ends instead of overflowing the stack. The first
// refusal of each event logs one error line through its owner's engine, naming the owner.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/EventArg.h"

namespace engine {

class Component;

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

    // `owner` is the component whose field this event is.
    void Invoke(const Component& owner) const;
    // For an event no component owns: a refused re-entry is not logged.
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
    // Runs the calls unless this event is already running; false when refused.
    bool Run() const;

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    mutable bool running_ = false;   // inside Run
    mutable bool reported_ = false;  // a refusal was logged; later ones are not
};

}  // namespace engine
