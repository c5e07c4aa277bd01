#pragma once
// Fires Events once a delay has run out, optionally counting the remaining seconds down on a label.
// Every TriggerEvent call starts its own firing; two overlapping calls fire twice.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class DelayTriggerEvent : public engine::Component {
public:
    engine::SceneEvent Events;
    engine::Ref<engine::Text> TimerText;  // optional countdown display, whole seconds

    // Starts one delayed firing after `t` seconds of game time. With a label the countdown is shown
    // each frame and moves toward 0 by the frame's game time (so a negative delay counts up); a delay
    // of 0 then fires within this call. Without a label the wait always ends on a later frame.
    void TriggerEvent(float t);

    static void describe(engine::TypeBuilder<DelayTriggerEvent>& type);

private:
    engine::Routine Countdown(float t);
};
