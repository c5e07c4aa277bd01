#pragma once
// Fires OnClick when a touch press lands on this object's collider.

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class OnMouseDownEvents : public engine::Component {
public:
    engine::SceneEvent OnClick;

    void OnMouseDown() override;

    static void describe(engine::TypeBuilder<OnMouseDownEvents>& type);
};
