#pragma once
// A subsystem the Engine drives at fixed points of its frame (physics, animation, camera rig...).
// Systems are owned by the Engine and run in the order they were added.

namespace engine {

class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Step 2, after FixedUpdate: one physics step of `dt` seconds and its trigger callbacks.
    virtual void PhysicsStep(Engine&, float /*dt*/) {}
    // Step 4, after Update: touch presses on colliders.
    virtual void AfterUpdate(Engine&) {}
    // Step 6: animators, timelines, tweens, with the frame's scaled time.
    virtual void Animate(Engine&, float /*dt*/) {}
    // Step 7, after LateUpdate: the camera brain.
    virtual void AfterLateUpdate(Engine&, float /*dt*/) {}
};

}  // namespace engine
