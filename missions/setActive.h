#pragma once
// Switches an object off from a scene event.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class setActive : public engine::Component {
public:
    engine::Ref<engine::GameObject> Gameobject;  // the object to switch off; may be empty
    float EnableDelay = 0.3f;                    // seconds; kept for the scenes that set it, nothing reads it

    void setFalse();

    static void describe(engine::TypeBuilder<setActive>& type);
};
