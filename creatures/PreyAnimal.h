#pragma once
// What the prey animals (the rabbit, the fox, the generic animal) share: the bird they watch, its
// animator, the strike button, the slow motion of striking range and the shared dead bodies.
// Each animal runs its own wander-run-strike loop every frame (see the subclasses).
//
// Strikes: the attack button is shared by every animal of the scene (and wired to each), so a
// press strikes only an active animal that holds the bird in its striking range.
//
// Slow motion: an animal that slowed the game down brings normal speed back when the bird leaves
// its striking range. One that never slowed it leaves the time scale alone, so a far animal does
// not undo the slow motion of a near one (or a paused game) every frame.

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class NavMeshAgent;
}  // namespace engine

class PreyAnimal : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;   // the bird (the game manager's Player), found at start
    engine::Ref<engine::Animator> PlayerAnim;  // the bird's animator, found at start
    float distance = 0.0f;                      // metres to the bird, measured this frame

    // Turns the bird to face this animal, upright.
    void lookAtMove();

    void OnDisable() override;

protected:
    // The attack button this animal shows in striking range; null when not configured.
    virtual engine::Button* strikeButton() const = 0;
    // Finds the bird and its animator through the game manager; false when there is none yet.
    bool FindPlayer();
    // Distance to the bird, or a very large one while there is no bird.
    float MeasureDistance();
    void ShowButton(engine::Button* button, bool shown) const;
    // Slow motion on (creatures/SlowMotion.h).
    void EnterSlowMotion();
    // Hides the button and lets go of this animal's slow motion (what the scene-callable Default
    // does): time scale 1 unless another holder keeps the game slowed or paused.
    void RestoreNormalSpeed(engine::Button* button);
    // The per-frame release outside striking range: as RestoreNormalSpeed, but only when this
    // animal is the one that slowed the game down.
    void ReleaseSlowMotion(engine::Button* button);
    // Whether a press of the attack button strikes this animal now.
    bool CanBeStruck() const { return inRange_ && isActiveAndEnabled(); }
    void SetInRange(bool inRange) { inRange_ = inRange; }
    // Shows a shared dead body where this animal lies.
    void ShowDeadBody(engine::GameObject* body) const;
    static void CrossFade(engine::Animator* animator, std::string_view state, float duration);
    // Sends the agent to `target` unless it is already on its way there.
    static void SetDestination(engine::NavMeshAgent* agent, const engine::Vector3& target);
    static void Stop(engine::NavMeshAgent* agent);

private:
    bool inRange_ = false;  // the bird was in striking range in this animal's last frame
    bool slowing_ = false;  // this animal set the slow motion and has not restored it
};
