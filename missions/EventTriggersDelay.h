#pragma once
// Every enabling starts its own wait of EnableDelay seconds of game time, then fires OnEnableEvent.
// Deactivating the object drops the waits still running.

#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class EventTriggersDelay : public engine::Component {
public:
    float EnableDelay = 0.0f;  // seconds of game time after each enabling
    engine::SceneEvent OnEnableEvent;

    void OnEnable() override;

    static void describe(engine::TypeBuilder<EventTriggersDelay>& type);

private:
    engine::Routine FireAfterDelay();
};
