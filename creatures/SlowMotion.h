#pragma once
// The slow motion of striking range: the global time scale at 0.3. The physics step shrinks with
// it, so the bird, its rigid body and the camera rig (both stepped with physics) still move 50
// times a second of real time instead of 15, and slow motion looks slow rather than choppy.

namespace engine {
class Engine;
}

class SlowMotion {
public:
    static constexpr float kTimeScale = 0.3f;
    static constexpr float kNormalFixedStep = 0.02f;  // seconds of game time per physics step at speed 1

    static void Enter(engine::Engine& engine);
    // Normal speed: time scale 1 and the normal physics step.
    static void Leave(engine::Engine& engine);
};
