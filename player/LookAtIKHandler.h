#pragma once
// Fades the head look-at of its character in and out: the look-at is wanted while the camera is at
// least half the view angle away from the character's facing and the player's bird is not moving
// faster than 1 m/s. The weight moves by at most 2 per second toward its target. Ticks from the game
// manager's per-frame list while enabled.

#include "core/IUpdateOptimizer.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class LookAtIK;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class LookAtIKHandler : public engine::Component, public IUpdateOptimizer {
public:
    engine::Ref<engine::Camera> camera;           // the camera whose position is tested; configured
    float viewAngle = 150.0f;                     // degrees, full view angle; the test uses half
    engine::Ref<engine::LookAtIK> LIK;            // the look-at rig on this object, found at start
    engine::Ref<engine::Rigidbody> m_RigidBody;   // the player bird's body, found at start
    bool look = false;                            // the look-at is wanted this frame
    float w = 0.0f;                               // the current look-at weight, 0..1

    // One frame: decides whether to look and moves the weight toward it.
    void Handler();

    // IUpdateOptimizer: on and off the game manager's per-frame list; the tick is Handler.
    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LookAtIKHandler>& type);
};

}  // namespace Kest
