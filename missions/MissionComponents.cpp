/*
 * Ties each mission component type to the string it is registered under, through one explicit list
 * in a single function. The string is written by hand beside the type, so renaming a class leaves
 * its registered name as it was. A type added to this list needs its header included above as well
 * as its own Add line.
 */
#include "missions/MissionComponents.h"

#include "engine/registry/ComponentRegistry.h"
#include "missions/Activity.h"
#include "missions/ActivityManager.h"
#include "missions/AnimationEventTriggers.h"
#include "missions/BGM.h"
#include "missions/ButtonEventsAssign.h"
#include "missions/ButtonInvoker.h"
#include "missions/ChangeWaterLevel.h"
#include "missions/Checkpoint.h"
#include "missions/CityActivator.h"
#include "missions/ConditionalTriggerEvents.h"
#include "missions/Counter.h"
#include "missions/DelayTriggerEvent.h"
#include "missions/EventTriggers.h"
#include "missions/EventTriggersDelay.h"
#include "missions/LevelResult.h"
#include "missions/LookAtTrigger.h"
#include "missions/MakeChildEvent.h"
#include "missions/MarkerBeam.h"
#include "missions/OnMouseDownEvents.h"
#include "missions/SpawnInArea.h"
#include "missions/Timer.h"
#include "missions/TreeExplosion.h"
#include "missions/TriggerEvents.h"
#include "missions/nest.h"
#include "missions/setActive.h"
#include "missions/sliderController.h"

namespace Kest {

void MissionComponents::Register(engine::ComponentRegistry& registry)
{
    // Activities.
    registry.Add<Activity>("Kest::Activity");
    registry.Add<ActivityManager>("Kest::ActivityManager");
    // Relays.
    registry.Add<AnimationEventTriggers>("Kest::AnimationEventTriggers");
    registry.Add<ButtonEventsAssign>("Kest::ButtonEventsAssign");
    // Inside namespace Kest the bare type name finds Kest::TriggerEvents, while the string has to
    // spell the namespace out.
    registry.Add<TriggerEvents>("Kest::TriggerEvents");
    // This name has no prefix. The same goes for LookAtTrigger and MakeChildEvent below, which are
    // declared at global scope and found by lookup going outward from Kest; a type of the same
    // name inside Kest would be picked instead.
    registry.Add<ButtonInvoker>("ButtonInvoker");
    registry.Add<ConditionalTriggerEvents>("ConditionalTriggerEvents");
    registry.Add<DelayTriggerEvent>("DelayTriggerEvent");
    registry.Add<EventTriggers>("EventTriggers");
    registry.Add<EventTriggersDelay>("EventTriggersDelay");
    registry.Add<LookAtTrigger>("LookAtTrigger");
    registry.Add<MakeChildEvent>("MakeChildEvent");
    registry.Add<OnMouseDownEvents>("OnMouseDownEvents");
    // Props.
    registry.Add<BGM>("BGM");
    registry.Add<ChangeWaterLevel>("ChangeWaterLevel");
    registry.Add<LevelResult>("LevelResult");
    registry.Add<MarkerBeam>("MarkerBeam");
    registry.Add<Checkpoint>("Checkpoint");
    registry.Add<CityActivator>("CityActivator");
    registry.Add<Counter>("Counter");
    registry.Add<SpawnInArea>("SpawnInArea");
    registry.Add<Timer>("Timer");
    registry.Add<TreeExplosion>("TreeExplosion");
    // The lower-case spelling is the class's own, and the string repeats it letter for letter.
    registry.Add<nest>("nest");
    registry.Add<setActive>("setActive");
    registry.Add<sliderController>("sliderController");
}

}  // namespace Kest
