#pragma once
// A crow carried along its flight track by a TrackCart. The crow speeds up when the bird closes in;
// within striking distance the game drops into slow motion and the kill button shows. The kill
// button's action (onKill, wired in the scene) fires on_Kill and restores normal speed; what happens
// to the crow after a kill is up to that event.
//
// The kill button is the HUD's one strike button, shared by every crow and prey animal of the scene:
// a crow holds it from the frame it shows it until it hides it again, and only the crow that holds
// it takes a press, or hides it and restores the time scale as the bird moves off.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class TrackCart;
template <class T>
class TypeBuilder;
}  // namespace engine

class CrowFlight : public engine::Component {
public:
    static constexpr float kStrikeDistance = 2.0f;   // metres: button shown, slow motion below this
    static constexpr float kReleaseDistance = 3.0f;  // metres: below this (and not striking) back to normal
    static constexpr float kPursuitDistance = 5.0f;  // metres: the cart speeds up below this
    static constexpr float kCruiseSpeed = 2.0f;      // cart speed, track units per second
    static constexpr float kPursuedSpeed = 3.0f;

    engine::Ref<engine::TrackCart> crow;       // the cart that carries this crow
    float speed = 0.0f;                        // extra advance, track units per second of game time
    engine::Ref<engine::GameObject> player;    // the bird (the game manager's Player), found at start
    engine::Ref<engine::Animator> CrowAnim;    // this object's animator, found at start
    float distance = 0.0f;                     // metres to the bird, measured every frame
    engine::Ref<engine::Button> killButton;
    engine::SceneEvent on_Kill;

    // Advances the cart by speed x this frame's game time.
    void fly();
    // Hides the kill button and lets go of this crow's slow motion (time scale 1 unless something
    // else holds the game slowed or paused).
    void Default();
    // The kill button's action: fires on_Kill, then Default; nothing when this crow does not hold
    // the button.
    void onKill();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<CrowFlight>& type);

private:
    void FindPlayer();
    void ShowKillButton(bool shown) const;

    bool holding_ = false;  // this crow showed the kill button and has not hidden it since
};
