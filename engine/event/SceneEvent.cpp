/*
 * Runs an event's wired calls and then its runtime listeners, refusing to start again while it is
 * running. Both Invoke overloads go through Run, and the one given an owner also logs the first
 * refusal. Run copies each list just before walking it, so the calls may change the event.
 */
#include "engine/event/SceneEvent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SceneEvent::Invoke(const Component& owner) const
{
    if (Run() || reported_)
        return;
    reported_ = true;
    Engine& engine = owner.engine();
    const ComponentType* type = engine.registry.TypeOf(owner);
    engine.debug.LogError(owner.gameObject().path() + ": " + (type ? type->name : std::string("?")) +
                          ": a scene event was invoked again while it ran (its calls lead back to it); "
                          "the inner invocation was refused");
}

void SceneEvent::Invoke() const
{
    Run();
}

bool SceneEvent::Run() const
{
    if (running_)
        return false;
    // The destructor clears the flag on every way out, so a call that throws does not leave the
    // event refusing later invocations.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    // Copies guard against a call that rewires this very event while it runs.
    const std::vector<PersistentCall> wired = calls;
    for (const PersistentCall& call : wired) {
        if (Object* target = call.target.get(); target && call.invoke)
            call.invoke(*target, call.arg);
    }
    // Copied only after the wired calls, so a listener they add or remove already counts in this
    // run.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        listener.call();
    return true;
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
