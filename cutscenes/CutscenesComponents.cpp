#include "cutscenes/CutscenesComponents.h"

#include "cutscenes/ActionTrigger.h"
#include "cutscenes/DialogueManager.h"
#include "cutscenes/DialogueTrigger.h"
#include "cutscenes/HumanoidBehavior.h"
#include "cutscenes/TransformPositionLerp.h"
#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CutscenesComponents::Register(engine::ComponentRegistry& registry)
{
    // Dialogue.
    registry.Add<DialogueManager>("Kest::DialogueManager");
    registry.Add<DialogueTrigger>("Kest::DialogueTrigger");
    // Humanoid actions.
    registry.Add<HumanoidBehavior>("Kest::HumanoidBehavior");
    registry.Add<ActionTrigger>("Kest::ActionTrigger");
    registry.Add<TransformPositionLerp>("Kest::TransformPositionLerp");
}

}  // namespace Kest
