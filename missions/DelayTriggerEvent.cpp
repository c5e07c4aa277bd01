/*
 * Waits in a routine, then invokes a scene event. Whether a label is set when the routine starts
 * decides between a per-frame countdown and one plain wait.
 */
#include "missions/DelayTriggerEvent.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"

void DelayTriggerEvent::TriggerEvent(float t)
{
    StartRoutine(Countdown(t));
}

engine::Routine DelayTriggerEvent::Countdown(float t)
{
    if (TimerText) {
        float remaining = t;
        // MoveTowards stops at the target instead of passing it, so the loop is sure to meet zero.
        // A delay of 1.0 with frames of 0.4 leaves 0.6, 0.2 and 0, shown as "1", "0" and "0", and
        // fires a frame later.
        while (!engine::Mathf::Approximately(remaining, 0.0f)) {
            engine::Text* label = TimerText.get();
            if (!label)
                break;  // the label went away with its object: stop showing, still fire
            label->gameObject().SetActive(true);
            remaining = engine::Mathf::MoveTowards(remaining, 0.0f, engine().time.deltaTime);
            // Whole seconds, rounded half away from zero; short enough to stay in the string's own buffer.
            char digits[16];
            const auto written = std::to_chars(digits, digits + sizeof digits, std::lround(remaining));
            label->text.assign(digits, written.ptr);
            co_await engine::NextFrame{};
        }
    } else {
        co_await engine::WaitForSeconds{t};
    }
    // The label is fetched again because it may have disappeared during the wait.
    if (engine::Text* label = TimerText.get())
        label->gameObject().SetActive(false);
    Events.Invoke();
}

void DelayTriggerEvent::describe(engine::TypeBuilder<DelayTriggerEvent>& type)
{
    type.field("Events", &DelayTriggerEvent::Events).field("TimerText", &DelayTriggerEvent::TimerText);
    type.operation("TriggerEvent", &DelayTriggerEvent::TriggerEvent);
}
