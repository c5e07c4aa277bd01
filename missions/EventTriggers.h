#pragma once
// Fires a scene event at each lifecycle step of its object: wake, every enabling, the first start
// and every disabling.

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class EventTriggers : public engine::Component {
public:
    engine::SceneEvent OnAwakeEvent;
    engine::SceneEvent OnEnableEvent;
    engine::SceneEvent OnStartEvent;
    engine::SceneEvent OnDisableEvents;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<EventTriggers>& type);
};
