#pragma once
// A scripted character (a non-player character, or the bird): performs the actions that
// ActionTriggers start, shows its name in the dialogue box, and hands its clips' named animation
// events to a table of scene events. Its animator needs a bool parameter "Action", a state "None"
// (idle between actions) and one state per action name used.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class ActionTrigger;
class AnimationEventTriggers;

class HumanoidBehavior : public engine::Component {
public:
    std::string CharacterName;                       // shown in the dialogue box
    engine::Ref<ActionTrigger> DefaultAction;        // performed at start and when returned to default
    std::string ActionPerforming;                    // animation state of the current action
    engine::Ref<ActionTrigger> CurrentTrigger;       // the action now performed
    engine::Ref<engine::Animator> m_Animator;        // the animator on this object, found at start
    engine::Ref<AnimationEventTriggers> AnimationTriggers;  // receives this character's animation events

    // Finds the animator and performs the default action.
    void Init();
    void SetDefaultState();
    // Cross-fades to `name` over 0.1 s of animation time and sets "Action".
    virtual void SetAction(const std::string& name, ActionTrigger& trigger);
    // Clears "Action" and cross-fades back to "None" over 0.1 s.
    void StopAction();
    // A named animation event of the character's clips: fires that row of AnimationTriggers.
    void ActionEvents(const std::string& eventName);
    // Turns toward `target` about the vertical axis by a share of frame time x `rate` per call.
    void LookAt(const engine::Transform* target, float rate);

    void Start() override;

    static void describe(engine::TypeBuilder<HumanoidBehavior>& type);
};

}  // namespace Kest
