/*
 * Forwards a component's requests through its owning object to the engine and its routine
 * scheduler, so the component must be attached first, and calls that reach the engine need the
 * object in a scene.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform& Component::transform() const
{
    return owner_->transform();
}

Engine& Component::engine() const
{
    return owner_->engine();
}

const std::string& Component::tag() const
{
    return owner_->tag();
}

// Until the object is active in a scene and the component has awoken, only the flag changes. After
// that enableCalled_ decides whether the engine is called, so OnEnable is not requested twice
// without an OnDisable between.
void Component::setEnabled(bool value)
{
    if (enabled_ == value)
        return;
    enabled_ = value;
    if (!owner_->scene_ || !owner_->activeInHierarchy() || !awoken_)
        return;
    if (value && !enableCalled_)
        engine().EnableComponent(*this);
    else if (!value && enableCalled_)
        engine().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && enableCalled_;
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!owner_->activeInHierarchy()) {
        engine().debug.LogError("Routine couldn't be started because the game object '" + owner_->name() +
                                "' is inactive!");
        return {};
    }
    Engine& e = engine();
    return e.routines.Start(std::move(routine), *this, {e.time.time, e.time.unscaledTime, e.time.frameCount});
}

void Component::StopRoutine(RoutineHandle handle)
{
    engine().routines.Stop(handle);
}

void Component::StopAllRoutines()
{
    engine().routines.StopAllOf(*this);
}

}  // namespace engine
