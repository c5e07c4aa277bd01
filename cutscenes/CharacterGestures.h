#pragma once
// Moves a character's parts with its actions: the engine's animator plays states (the actions a
// HumanoidBehavior cross-fades into, the states a cutscene sets) but poses no bones, so this turns
// the model's part objects by the Gestures of whichever states play, weighted as the animator
// cross-fades between them. Each part follows its wanted angles at Sharpness (per second of game
// time), so an action eases in and out whatever the animator's fade; a part that no playing state
// moves returns to the angles it had when the character started. Time within a state is the
// animator's own (its normalised time times the state's length), so the motion is the same at any
// frame rate and slows with the game.
//
// Runs in LateUpdate, after the animators. Allocates nothing per frame: the parts are gathered at
// start.

#include <vector>

#include "cutscenes/Gesture.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
struct AnimatorStateInfo;
template <class T>
class TypeBuilder;
}  // namespace engine

class CharacterGestures : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<engine::Animator> Animator;  // the character's; at start, the one on this object when unset
    std::vector<Gesture> Gestures;
    float Sharpness = 10.0f;  // 1/s: how fast a part follows its wanted angles

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<CharacterGestures>& type);

private:
    struct Part {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 rest{0.0f};    // its local Euler degrees at start
        engine::Vector3 wanted{0.0f};  // degrees from rest, this frame
        engine::Vector3 shown{0.0f};   // degrees from rest, eased
        engine::Vector3 restScale{1.0f};
        engine::Vector3 wantedScale{0.0f};  // added to 1, times restScale
        engine::Vector3 shownScale{0.0f};
        bool scales = false;  // some gesture scales it: its scale is written
    };

    // Adds the gestures of the playing state `info` at `weight` to the parts' wanted angles.
    void Add(const engine::AnimatorStateInfo& info, float weight);

    std::vector<Part> parts_;
    std::vector<int> partOf_;  // per gesture, its index in parts_ (-1: no part)
};
