#pragma once
// The fox and the generic prey animal: they wander between the waypoints of `movements`, run when
// the bird is within threatDistance, and in striking range (attackDistance or closer) slow the game
// down, show the attack button and turn the bird's strike animation on, every frame they hold it.
// The subclasses give the run rule, the animation names and what a strike does.

#include <vector>

#include "creatures/PreyAnimal.h"
#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class WaypointAnimal : public PreyAnimal {
public:
    engine::Ref<engine::Button> AttackButton;
    float threatDistance = 7.0f;  // metres: run radius
    float attackDistance = 2.0f;  // metres: striking radius (inclusive)
    std::vector<engine::Ref<engine::GameObject>> movements;  // wander waypoints; at least one
    bool can_Run = false;
    engine::SceneEvent on_Death;

    // The position of a waypoint drawn uniformly from `movements`; this animal's own position (and
    // one error line) when there are none.
    engine::Vector3 getRandompositions();
    // Hides the attack button; time scale 1.
    void Default();
    // Hides the game manager's deadFox.
    void deadTurnOff();

    void Start() override;
    void Update() override;

protected:
    engine::Button* strikeButton() const override;
    // The animal's agent (configured in the scene); null when missing.
    virtual engine::NavMeshAgent* agent() const = 0;
    // Looks up the animal's own animator at start.
    virtual void FindOwnParts() = 0;
    // The run-or-idle step of one frame.
    virtual void RunOrIdle() = 0;
    // Whether the agent has come within its stopping distance of its destination.
    bool Arrived() const;

private:
    bool reportedNoWaypoints_ = false;
};
