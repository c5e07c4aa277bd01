#pragma once
// The rabbit of the hunt. It wanders to a point of the meadow chosen at start, flees to a fixed
// point while the bird is within Targetdistance, and in striking range (closer than killdistance)
// the game drops into slow motion and the attack button shows. Three strikes kill it: the live
// rabbit is hidden, the game manager's deadRabbit shown where it lay, and ON_DEATH fires.

#include "creatures/PreyAnimal.h"
#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class aiMovement : public PreyAnimal {
public:
    static constexpr int kStrikesToKill = 3;

    engine::Ref<engine::NavMeshAgent> newAgent;  // this object's agent, found at start
    engine::Ref<engine::Animator> Anim;          // the rabbit's animator, found at start
    engine::Ref<engine::Button> attackButton;
    int count = 0;             // strikes so far
    bool CanKill = false;      // set on the first frame in striking range
    float Targetdistance = 10.0f;  // metres: run radius
    float killdistance = 2.0f;     // metres: striking radius
    engine::Vector3 DestinationPosition{0.0f};           // wander point chosen at start
    engine::Vector3 position{432.0f, 22.6f, 466.0f};     // the flee point
    engine::Ref<engine::GameObject> rabbit;              // the live rabbit, hidden at death
    engine::SceneEvent ON_DEATH;

    // A wander point of the meadow: whole metres, x 440-445, z 440-447, at height 22.
    engine::Vector3 getNewRandomPosition();
    // One strike (the attack button's click).
    void OnClick();
    // Hides the attack button; time scale 1.
    void Default();
    // Hides the game manager's deadRabbit.
    void deadTurnOff();

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<aiMovement>& type);

protected:
    engine::Button* strikeButton() const override;

private:
    void Die();
};
