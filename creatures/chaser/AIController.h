#pragma once
// A character that walks after a target over the navigation mesh with the same controller the
// bird uses (Kest::CharacterController): a navigation agent on a child object plans the route and
// proposes a velocity, and the controller moves and animates the character from it, as it does
// from the player's stick. By default the target is the bird, taken from the game manager as soon
// as there is one; the chaser stops within StoppingDistance of it.
//
// Every physics step the agent is first put back onto the character (warped when the character was
// pushed more than 0.5 m away from it, simply moved otherwise), so it always plans from where the
// character really is, then the step's move is handed to the controller.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class CharacterController;

class AIController : public engine::Component {
public:
    // Farther than this from the character (metres), the agent is warped back onto it.
    static constexpr float kWarpDistance = 0.5f;

    engine::Ref<engine::GameObject> target;  // what to walk to; the bird once the game manager exists
    float StoppingDistance = 2.0f;           // metres at which the agent counts as arrived

    // Found at start: the first agent on this object or its children, the controller and animator
    // on this object.
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CharacterController> character;
    engine::Ref<engine::Animator> m_Animator;

    void SetTarget(engine::GameObject* newTarget);
    // The game manager's Player, or no target while there is none.
    void SetTargetPlayer();
    // Arrived: no path pending, within the stopping distance, not moving (or no path), and on a
    // complete path (a partial one keeps the chaser walking).
    bool ReachDestination() const;
    // The horizontal unit vector at compass `angle` degrees (0 along +z, 90 along +x); relative to
    // this object's yaw unless `global`.
    engine::Vector3 DirFromAngel(float angle, bool global) const;
    // Waits, a frame at a time, for the game manager and takes its Player as the target.
    engine::Routine FindPlayer();
    // One step: follow the agent's desired velocity, or stand when arrived or without a target.
    void Movement();

    void Start() override;
    void FixedUpdate() override;

    static void describe(engine::TypeBuilder<AIController>& type);

private:
    void MoveCharacter(const engine::Vector3& move);
    engine::GameObject* PlayerObject() const;
};

}  // namespace Kest
