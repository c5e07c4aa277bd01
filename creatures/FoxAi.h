#pragma once
// The fox: runs from waypoint to waypoint while the bird is within threatDistance (inclusive),
// stands idle otherwise; three strikes kill it (the game manager's deadFox is shown where it lay,
// the fox hidden, on_Death fired).

#include "creatures/WaypointAnimal.h"

class FoxAi : public WaypointAnimal {
public:
    static constexpr int kStrikesToKill = 3;

    engine::Ref<engine::NavMeshAgent> foxAgent;  // configured
    engine::Ref<engine::Animator> FoxAnim;       // found at start
    int count = 0;         // strikes so far
    bool CanKill = false;  // cleared every frame outside striking range

    // One strike (the attack button's click).
    void onClick();

    void Update() override;

    static void describe(engine::TypeBuilder<FoxAi>& type);

protected:
    engine::NavMeshAgent* agent() const override;
    void FindOwnParts() override;
    void RunOrIdle() override;
};
