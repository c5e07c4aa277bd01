#pragma once
// The one writer of the game's speed: Time::timeScale and Time::fixedDeltaTime. Whatever wants the
// game slowed, stopped or running asks here, and what is written follows from who holds what,
// strongest first:
//   a lift        (the store page opened for rating): at least speed 1 while it lasts;
//   a pause       (a window that stops the game): 0;
//   slow motion   (a prey or crow with the bird in striking range): its scale, the slowest holder's,
//                 with the physics step shrunk by the same factor, so bodies and the camera rig
//                 still step 50 times a second of real time;
//   the speed     set by SetSpeed (a scene event, a loader): 1 unless changed.
// Only slow motion shrinks the physics step; every other state runs the normal step, so leaving
// slow motion by any road (a loader, a lift, a pause) never leaves the short step behind.
//
// A hold belongs to its holder, the component that asked: asking again every frame holds once, a
// holder has one hold at a time (a new one replaces it), and releasing a hold that was never taken
// changes nothing. Holders release in their OnDisable; a holder that is gone holds nothing.
// Main thread only; holding and releasing allocate only the first time a holder appears.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Debug;
class Time;

class TimeControl {
public:
    static constexpr float kFixedStep = 0.02f;  // seconds of game time per physics step at speed 1

    TimeControl(Time& time, Debug& debug);

    // The game's own speed, under the holds. A negative or non-finite scale is refused with one
    // error line and the speed stays as it was.
    void SetSpeed(float scale);
    float speed() const { return speed_; }

    // Slow motion at `scale` (above 0, at most 1) for as long as `holder` holds it. A scale outside
    // that range is refused with one error line.
    void SlowDown(Object& holder, float scale);
    // Time stands still while `holder` holds it, whatever slow motion or the speed say.
    void Pause(Object& holder);
    // At least speed 1 while `holder` holds it, over a pause or slow motion.
    void Lift(Object& holder);
    // Drops `holder`'s hold, if it has one.
    void Release(Object& holder);
    bool Holds(const Object& holder) const;
    // Who slows the game and how much, for what shows slow motion (a strike's look and framing):
    // the holder of the slowest slow-motion hold, and its scale; null and 1 when nobody holds
    // one. A pause or a lift over it changes neither: they say what is held, not what runs.
    Object* SlowMotionHolder() const;
    float slowMotionScale() const;

private:
    enum class Kind { SlowMotion, Pause, Lift };
    struct Hold {
        Ref<Object> holder;
        Kind kind = Kind::SlowMotion;
        float scale = 1.0f;  // slow motion only
    };

    void Take(Object& holder, Kind kind, float scale);
    // The slowest live slow-motion hold; null when there is none.
    const Hold* Slowest() const;
    // Writes the scale and the physics step that the holds and the speed give.
    void Apply();

    Time& time_;
    Debug& debug_;
    std::vector<Hold> holds_;
    float speed_ = 1.0f;
};

}  // namespace engine
