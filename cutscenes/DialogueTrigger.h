#pragma once
// Holds one conversation of a level and starts it when a scene event calls TriggerDialogue. With
// isPlayer, a conversation without a speaker is spoken by the bird (the HumanoidBehavior on the
// game manager's Player). The conversation's focus camera is switched off at start.

#include "cutscenes/Dialogues.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class DialogueTrigger : public engine::Component {
public:
    bool isPlayer = false;
    Dialogues dialogues;

    void TriggerDialogue();

    void Start() override;

    static void describe(engine::TypeBuilder<DialogueTrigger>& type);
};

}  // namespace Kest
