/*
 * Prepares a cutscene's director and passes it to the manager that plays it. Play needs both a
 * director and a manager and otherwise logs an error and changes nothing; PlayerSet can also be
 * called by itself and fills the outputs whose names it knows with the live player model and
 * camera brain.
 */
#include "cutscenes/TimelineController.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "cutscenes/TimelineManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/timeline/PlayableDirector.h"
#include "player/CharacterController.h"

namespace Kest {

void TimelineController::Play()
{
    engine::PlayableDirector* director = playableDirector.get();
    TimelineManager* manager = TimelineManager::Instance();
    // One reason is logged even if both are missing: the director is tested first, so its absence
    // is the one reported.
    if (!director || !manager) {
        engine().debug.LogError("TimelineController \"" + gameObject().path() + "\": " +
                                (director ? "no TimelineManager in the scene" : "no director configured") +
                                "; the cutscene does not play");
        return;
    }
    // The bindings must be in place first, because PlayFromTimelines starts the director at once.
    if (SetPlayer)
        PlayerSet();
    manager->PlayFromTimelines(*director);
}

void TimelineController::PlayerSet()
{
    engine::PlayableDirector* director = playableDirector.get();
    if (!director)
        return;
    // The animator wanted is the one the bird's CharacterController refers to as its model, not
    // the game manager's Player reference itself.
    engine::Animator* model = nullptr;
    if (GameManager* game = GameManager::Instance(engine()); game && game->Player) {
        if (auto* bird = game->Player->gameObject().GetComponent<CharacterController>())
            model = bird->m_Character.get();
    }
    CameraManager* cameras = CameraManager::Instance(engine());
    engine::CameraBrain* brain = cameras ? cameras->CameraBrain.get() : nullptr;
    // With outputs "Player", "Camera" and "Music", index 0 gets the model, index 1 the brain, and
    // index 2 is not touched. A model or brain that was not found is passed on as null rather than
    // skipped.
    for (int i = 0; i < director->outputCount(); ++i) {
        const std::string& stream = director->outputStream(i);
        if (stream == kPlayerStream)
            director->SetGenericBinding(i, model);
        else if (stream == kCameraStream)
            director->SetGenericBinding(i, brain);
    }
}

void TimelineController::describe(engine::TypeBuilder<TimelineController>& type)
{
    type.field("SetPlayer", &TimelineController::SetPlayer).field("playableDirector", &TimelineController::playableDirector);
    type.operation("Play", &TimelineController::Play).operation("PlayerSet", &TimelineController::PlayerSet);
}

}  // namespace Kest
