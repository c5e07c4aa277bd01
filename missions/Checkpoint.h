#pragma once
// Counts checkpoints passed: each one shakes the camera once and logs the new count.

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Checkpoint : public engine::Component {
public:
    float count = 0.0f;                // checkpoints passed; only rises
    engine::SceneEvent OnEnableEvent;  // kept for the scenes that configure it; nothing invokes it

    // count + 1; one impulse from the camera manager's default shake source (when there is a camera
    // manager); logs the new count.
    void checkpoint();

    static void describe(engine::TypeBuilder<Checkpoint>& type);
};
