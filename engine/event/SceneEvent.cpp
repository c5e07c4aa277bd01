#include "engine/event/SceneEvent.h"

#include <algorithm>

namespace engine {

void SceneEvent::Invoke() const
{
    // Copies guard against a call that rewires this very event while it runs.
    const std::vector<PersistentCall> wired = calls;
    for (const PersistentCall& call : wired) {
        if (Object* target = call.target.get(); target && call.invoke)
            call.invoke(*target, call.arg);
    }
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        listener.call();
}

SceneEvent::ListenerId SceneEvent::AddListener(std::function<void()> listener)
{
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void SceneEvent::RemoveListener(ListenerId id)
{
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

}  // namespace engine
