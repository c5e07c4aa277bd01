#pragma once
// A mission countdown shown as "mm:ss". StartTimer(true) starts it from TotalTime; when the time has
// run out it stops, hides its display and fires OnTimerEndEvents once. Runs on game time.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class Timer : public engine::Component {
public:
    float TotalTime = 10.0f;        // length of the countdown, seconds of game time
    float timeRemaining = 0.0f;     // seconds left (set by code)
    bool timerIsRunning = false;    // counting down (set by code)
    engine::Ref<engine::Text> timeText;  // the display; its parent object is the display's frame
    engine::SceneEvent OnTimerEndEvents;

    // Restarts from TotalTime; shows (true) or hides (false) the label's object and its parent, and
    // runs (true) or stops (false) the countdown. Stopping fires nothing.
    void StartTimer(bool state);
    // Writes "mm:ss" for timeToDisplay + 1 s, so the display starts at TotalTime and shows 00:00
    // only in the frame the time crosses zero.
    void DisplayTime(float timeToDisplay);

    void Update() override;

    static void describe(engine::TypeBuilder<Timer>& type);
};
