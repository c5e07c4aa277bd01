/*
 * Fills the engine's registries with a table of name and type pairs, so that text in scene and
 * controller files can be turned into objects. Components go to the engine-wide registry, state
 * behaviours to the animation system's own.
 */
#include "player/PlayerComponents.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/registry/ComponentRegistry.h"
#include "player/BirdBank.h"
#include "player/BirdWings.h"
#include "player/CharacterController.h"
#include "player/ControllerInputManager.h"
#include "player/FootCycle.h"
#include "player/Grounder.h"
#include "player/LookAtIKHandler.h"
#include "player/StateIK.h"
#include "player/StepTrigger.h"
#include "player/StepsManager.h"
#include "player/TrackPrints.h"
#include "player/WaterSplashSound.h"
#include "player/WindAtSpeed.h"
#include "player/m_AnimatorExitBool.h"
#include "player/m_AnimatorSetBool.h"

namespace Kest {

void PlayerComponents::Register(engine::Engine& engine)
{
    engine::ComponentRegistry& registry = engine.registry;
    // The string is the key that files use, independent of the C++ name: renaming a class is
    // harmless, while changing its string breaks files that still name the old one.
    registry.Add<CharacterController>("Kest::CharacterController");
    registry.Add<ControllerInputManager>("Kest::ControllerInputManager");
    registry.Add<Grounder>("Kest::Grounder");
    registry.Add<LookAtIKHandler>("Kest::LookAtIKHandler");
    registry.Add<StateIK>("Kest::StateIK");
    registry.Add<StepTrigger>("StepTrigger");
    registry.Add<StepsManager>("StepsManager");
    registry.Add<TrackPrints>("TrackPrints");
    registry.Add<BirdWings>("BirdWings");
    registry.Add<BirdBank>("BirdBank");
    registry.Add<FootCycle>("FootCycle");
    registry.Add<WindAtSpeed>("WindAtSpeed");
    registry.Add<WaterSplashSound>("WaterSplashSound");
    // The behaviours are added only if the system exists at this moment; one created after this
    // call does not receive them from here.
    if (engine::AnimationSystem* animation = engine.GetSystem<engine::AnimationSystem>()) {
        animation->behaviours.Add<m_AnimatorSetBool>("m_AnimatorSetBool");
        animation->behaviours.Add<m_AnimatorExitBool>("m_AnimatorExitBool");
    }
}

}  // namespace Kest
