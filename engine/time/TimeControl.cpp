/*
 * Works out the game's speed and physics step from a base speed and a list of holds, one per
 * holder. Each accepted change ends in Apply, which drops the holds whose holder is gone, picks
 * the strongest claim and writes timeScale and fixedDeltaTime together. The result is worked out
 * afresh from the whole list each time, so the order in which holds come and go does not matter.
 */
#include "engine/time/TimeControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

std::string ScaleText(float scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return text;
}

}  // namespace

TimeControl::TimeControl(Time& time, Debug& debug) : time_(time), debug_(debug) {}

void TimeControl::SetSpeed(float scale)
{
    if (!std::isfinite(scale) || scale < 0.0f) {
        debug_.LogError("time scale " + ScaleText(scale) + " refused: the game's speed is a number from 0 up; it stays " +
                        ScaleText(speed_));
        return;
    }
    speed_ = scale;
    Apply();
}

void TimeControl::SlowDown(Object& holder, float scale)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(scale > 0.0f && scale <= 1.0f)) {
        debug_.LogError("slow motion at time scale " + ScaleText(scale) + " refused: it slows the game to above 0, at most 1");
        return;
    }
    Take(holder, Kind::SlowMotion, scale);
}

void TimeControl::Pause(Object& holder)
{
    Take(holder, Kind::Pause, 0.0f);
}

void TimeControl::Lift(Object& holder)
{
    Take(holder, Kind::Lift, 1.0f);
}

void TimeControl::Release(Object& holder)
{
    const auto held = std::find_if(holds_.begin(), holds_.end(),
                                   [&](const Hold& hold) { return hold.holder.RawTarget() == &holder; });
    if (held == holds_.end())
        return;
    holds_.erase(held);
    Apply();
}

bool TimeControl::Holds(const Object& holder) const
{
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) { return hold.holder.RawTarget() == &holder; });
}

Object* TimeControl::SlowMotionHolder() const
{
    const Hold* slowest = Slowest();
    return slowest ? slowest->holder.get() : nullptr;
}

float TimeControl::slowMotionScale() const
{
    const Hold* slowest = Slowest();
    return slowest ? slowest->scale : 1.0f;
}

const TimeControl::Hold* TimeControl::Slowest() const
{
    const Hold* slowest = nullptr;
    for (const Hold& hold : holds_) {
        // A hold whose holder is gone can stay in the list until the next Apply, so the holder is
        // tested here as well.
        if (hold.kind == Kind::SlowMotion && hold.holder && (!slowest || hold.scale < slowest->scale))
            slowest = &hold;
    }
    return slowest;
}

void TimeControl::Take(Object& holder, Kind kind, float scale)
{
    auto held = std::find_if(holds_.begin(), holds_.end(),
                             [&](const Hold& hold) { return hold.holder.RawTarget() == &holder; });
    if (held == holds_.end()) {
        holds_.push_back(Hold{Ref<Object>(holder), kind, scale});
    } else {
        held->kind = kind;
        held->scale = scale;
    }
    Apply();
}

void TimeControl::Apply()
{
    holds_.erase(std::remove_if(holds_.begin(), holds_.end(), [](const Hold& hold) { return !hold.holder; }),
                 holds_.end());
    bool lifted = false;
    bool paused = false;
    float slowest = 0.0f;  // 0: nobody holds slow motion
    for (const Hold& hold : holds_) {
        switch (hold.kind) {
        case Kind::Lift: lifted = true; break;
        case Kind::Pause: paused = true; break;
        case Kind::SlowMotion: slowest = slowest > 0.0f ? std::min(slowest, hold.scale) : hold.scale; break;
        }
    }
    float scale = speed_;
    float step = kFixedStep;
    if (paused) {
        scale = 0.0f;
    } else if (slowest > 0.0f) {
        // Slow motion replaces the speed and does not multiply it: at speed 2 with holds of 0.5
        // and 0.25, the scale is 0.25 and the step 0.005.
        scale = slowest;
        step = kFixedStep * slowest;
    }
    // A lift raises and never lowers: a pause or a scale of 0.25 becomes 1 with the full step,
    // while a speed of 2 stays 2.
    if (lifted && scale < 1.0f) {
        scale = 1.0f;
        step = kFixedStep;
    }
    time_.timeScale = scale;
    time_.fixedDeltaTime = step;
}

}  // namespace engine
