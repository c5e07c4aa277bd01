#pragma once
// The slow motion of striking range: the game at time scale 0.3 while a prey or crow holds it,
// through the engine's one owner of the game's speed (engine/time/TimeControl.h). The physics step
// shrinks with it, so the bird, its rigid body and the camera rig (both stepped with physics) still
// move 50 times a second of real time instead of 15, and slow motion looks slow rather than choppy.
// A pause (an ad's window) outweighs it; a holder that leaves gives back whatever speed is under it.

namespace engine {
class Engine;
class Object;
}  // namespace engine

class SlowMotion {
public:
    static constexpr float kTimeScale = 0.3f;

    // `holder` holds the game slowed; asking again while it holds changes nothing.
    static void Enter(engine::Engine& engine, engine::Object& holder);
    // `holder` lets go; nothing when it held nothing.
    static void Leave(engine::Engine& engine, engine::Object& holder);
};
