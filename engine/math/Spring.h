#pragma once
// A critically damped spring: a value that follows a target as fast as it can without
// overshooting a target that stands still. timeConstant (seconds) sets the pace: after one time
// constant a jump of the target is 26% left, after three 20%... after five 4%. The step is the exact
// solution over dt for a target held during it, so the same motion comes out at any frame rate.
// A time constant of 0 (or less) follows the target at once.
//
// Used for presentation that eases: a model's bank, a camera's trail, a lens that widens.

namespace engine {

struct Spring {
    float value = 0.0f;
    float velocity = 0.0f;  // value units per second

    // Moves toward `target` over dt seconds; returns the new value.
    float Step(float target, float timeConstant, float dt);
    // Jumps to `to` at rest.
    void Reset(float to)
    {
        value = to;
        velocity = 0.0f;
    }
};

}  // namespace engine
