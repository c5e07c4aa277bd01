/*
 * Readies a configured conversation and passes it on when asked. Start settles the speaker and
 * hides the focus camera; TriggerDialogue then gives the manager a reference to the record, with
 * this component named as the owner that keeps it alive.
 */
#include "cutscenes/DialogueTrigger.h"

#include "core/GameManager.h"
#include "cutscenes/DialogueManager.h"
#include "cutscenes/HumanoidBehavior.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

void DialogueTrigger::TriggerDialogue()
{
    if (DialogueManager* manager = DialogueManager::Instance(engine()))
        manager->StartDialogue(dialogues, *this);
    else
        engine().debug.LogWarning("DialogueTrigger \"" + gameObject().name() + "\": no DialogueManager in the scene");
}

void DialogueTrigger::Start()
{
    // A configured speaker takes precedence over the player. Without a game manager or a player,
    // Human stays empty.
    if (isPlayer && !dialogues.Human) {
        GameManager* manager = GameManager::Instance(engine());
        if (engine::Animator* player = manager ? manager->Player.get() : nullptr)
            dialogues.Human = player->gameObject().GetComponent<HumanoidBehavior>();
    }
    // Hidden here so that the close-up camera is not active before its conversation begins.
    if (engine::VirtualCameraBase* focus = dialogues.Focus.get())
        focus->gameObject().SetActive(false);
}

void DialogueTrigger::describe(engine::TypeBuilder<DialogueTrigger>& type)
{
    type.field("isPlayer", &DialogueTrigger::isPlayer).field("dialogues", &DialogueTrigger::dialogues);
    type.operation("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
}

}  // namespace Kest
