#pragma once
// Fires OnClick when a touch press lands on this object's collider.

#include "core/ITouchTarget.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class OnMouseDownEvents : public engine::Component, public Kest::ITouchTarget {
public:
    engine::SceneEvent OnClick;

    bool TakesTouches() const override { return OnClick.GetPersistentEventCount() > 0 || OnClick.listenerCount() > 0; }

    void OnMouseDown() override;

    static void describe(engine::TypeBuilder<OnMouseDownEvents>& type);
};
