#pragma once
// A generic prey animal: while the bird is closer than threatDistance it runs to a new waypoint each
// time it reaches one, stands idle otherwise; a single strike kills it (hidden, on_Death fired).

#include "creatures/WaypointAnimal.h"

class AiController : public WaypointAnimal {
public:
    engine::Ref<engine::NavMeshAgent> Agent;  // configured
    engine::Ref<engine::Animator> Anim;       // found at start

    // The strike (the attack button's click): kills the animal.
    void onClick();

    static void describe(engine::TypeBuilder<AiController>& type);

protected:
    engine::NavMeshAgent* agent() const override;
    void FindOwnParts() override;
    void RunOrIdle() override;
};
