/*
 * Binds each component type of the folder to the name it is registered under. The names are plain
 * strings, independent of the C++ identifiers, so renaming a class here does not change its scene
 * name, while editing a string does.
 */
#include "cutscenes/CutscenesComponents.h"

#include "cutscenes/ActionTrigger.h"
#include "cutscenes/CharacterGestures.h"
#include "cutscenes/DialogueDucking.h"
#include "cutscenes/DialogueManager.h"
#include "cutscenes/DialogueTrigger.h"
#include "cutscenes/HumanoidBehavior.h"
#include "cutscenes/TimelineController.h"
#include "cutscenes/TimelineEvents.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "cutscenes/TransformPositionLerp.h"
#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CutscenesComponents::Register(engine::ComponentRegistry& registry)
{
    // Cutscenes.
    registry.Add<TimelineManager>("Kest::TimelineManager");
    registry.Add<TimelineController>("Kest::TimelineController");
    registry.Add<TimelineEvents>("Kest::TimelineEvents");
    registry.Add<TimelineHandler>("TimelineHandler");
    // Dialogue.
    registry.Add<DialogueManager>("Kest::DialogueManager");
    registry.Add<DialogueTrigger>("Kest::DialogueTrigger");
    // This class is declared outside the Kest namespace, and its registered name carries no prefix
    // either.
    registry.Add<DialogueDucking>("DialogueDucking");
    // Humanoid actions.
    registry.Add<HumanoidBehavior>("Kest::HumanoidBehavior");
    registry.Add<ActionTrigger>("Kest::ActionTrigger");
    registry.Add<TransformPositionLerp>("Kest::TransformPositionLerp");
    // Global like DialogueDucking, hence the bare name.
    registry.Add<CharacterGestures>("CharacterGestures");
}

}  // namespace Kest
