#pragma once
// Sits on a character that cutscenes animate (the bird, or another character) and swaps it
// between gameplay and the cutscene. Handed to a cutscene, the handler's own animator loses its
// state machine and the character's model (m_Character) goes to the scene root, where the
// cutscene moves it, and the handler's object follows the model (after animation, every frame).
// Handed back, the model is a child of the handler's object again and the state machine returns.
//
// The handler's object is aligned to the model once more as the model comes back, so a character
// whose object was hidden during the cutscene (the player's) stands where the cutscene left it.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class AnimatorController;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TimelineManager;

class TimelineHandler : public engine::Component {
public:
    engine::Ref<engine::Animator> m_Character;  // the model the cutscene moves; configured
    std::shared_ptr<const engine::AnimatorController> AnimatorController;  // own animator's state machine, saved in Init
    engine::Ref<engine::Animator> m_Animator;   // the animator on this object
    engine::Ref<TimelineManager> m_TimelineManager;
    bool isInit = false;

    void Init();
    // true: to the cutscene; false: back to gameplay.
    void IsTimeLine(bool timeline);

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<TimelineHandler>& type);

private:
    bool InCutscene() const;
    // Deactivates this object, re-parents the model under it (world placement kept), activates it.
    void TakeModelBack(engine::Transform& model);
};

}  // namespace Kest
