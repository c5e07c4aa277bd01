#pragma once
// A detachable event holder. Scene events attach it to a TriggerEvents or a ButtonEventsAssign and
// detach it again; while attached, its event fires together with the relay's own.

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class ConditionalTriggerEvents : public engine::Component {
public:
    engine::SceneEvent OnTriggerEvent;

    // Invokes OnTriggerEvent.
    void OnEvent();

    static void describe(engine::TypeBuilder<ConditionalTriggerEvents>& type);
};
