/*
 * Counts game time down in Update while the timer runs, redrawing the label as it goes, then
 * resets itself and fires the scene event. StartTimer serves both the beginning and the end, so
 * both share one reset.
 */
#include "missions/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Text.h"

void Timer::StartTimer(bool state)
{
    timeRemaining = TotalTime;
    if (engine::Text* label = timeText.get()) {
        label->gameObject().SetActive(state);
        if (engine::GameObject* frame = label->gameObject().parent())
            frame->SetActive(state);
    }
    timerIsRunning = state;
}

void Timer::DisplayTime(float timeToDisplay)
{
    // With the added second, 9.5 s left becomes 10.5 and shows 00:10, and 65.2 s shows 01:06.
    timeToDisplay += 1.0f;
    const int minutes = static_cast<int>(std::floor(timeToDisplay / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(timeToDisplay, 60.0f)));
    engine::Text* label = timeText.get();
    if (!label)
        return;
    // "00:00" fits the string's own buffer, so a frame's update allocates nothing.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    label->text.assign(text, static_cast<std::size_t>(length));
}

void Timer::Update()
{
    if (!timerIsRunning)
        return;
    // The Update that crosses zero still draws the label; the end is handled one Update later.
    if (timeRemaining > 0.0f) {
        timeRemaining -= engine().time.deltaTime;
        DisplayTime(timeRemaining);
        return;
    }
    engine().debug.Log("Time has run out!");
    // Stopping comes before the event, so a handler that calls StartTimer(true) gets a countdown
    // that keeps running.
    StartTimer(false);
    OnTimerEndEvents.Invoke();
}

void Timer::describe(engine::TypeBuilder<Timer>& type)
{
    type.field("TotalTime", &Timer::TotalTime)
        .field("timeText", &Timer::timeText)
        .field("OnTimerEndEvents", &Timer::OnTimerEndEvents);
    type.operation("StartTimer", &Timer::StartTimer).operation("DisplayTime", &Timer::DisplayTime);
}
