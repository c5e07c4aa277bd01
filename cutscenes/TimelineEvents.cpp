#include "cutscenes/TimelineEvents.h"

#include "core/GameManager.h"
#include "cutscenes/TimelineHandler.h"
#include "cutscenes/TimelineManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Kest {

void TimelineEvents::OnEnable()
{
    // Set before anything else, so a disable caused by one of the calls below still counts as an
    // end.
    started_ = true;
    ShowPlayer(false);
    ShowCameras(true);
    for (const engine::Ref<TimelineHandler>& character : OtherCharacters) {
        if (TimelineHandler* handler = character.get())
            handler->IsTimeLine(true);
    }
    if (TimelineManager* manager = TimelineManager::Instance()) {
        manager->SkipButtonHandler(SkipAble);
        manager->isTimeLine(true);
    }
    OnTimelineStart.Invoke(*this);
}

void TimelineEvents::OnDisable()
{
    if (!started_)
        return;
    // A cutscene unloaded with its scene hands nothing back: what it would show or call is going
    // too. Destroyed on its own (or with its level's object) while its scene stays, it ends as if
    // it had finished, or the bird would stay hidden and the HUD in focus for the rest of the level.
    if (gameObject().scene().unloading()) {
        started_ = false;
        return;
    }
    RunEndSequence();
}

void TimelineEvents::RunEndSequence()
{
    started_ = false;
    ShowPlayer(true);
    ShowCameras(false);
    for (const engine::Ref<TimelineHandler>& character : OtherCharacters) {
        if (TimelineHandler* handler = character.get())
            handler->IsTimeLine(false);
    }
    if (TimelineManager* manager = TimelineManager::Instance()) {
        manager->SkipButtonHandler(false);
        manager->isTimeLine(false);
        manager->IslastTimeline = LastTimeline;
    }
    OnTimelineEnd.Invoke(*this);
}

void TimelineEvents::ShowPlayer(bool show)
{
    GameManager* game = GameManager::Instance(engine());
    if (game && game->Player)
        game->Player->gameObject().SetActive(show);
}

void TimelineEvents::ShowCameras(bool show)
{
    if (engine::GameObject* cameras = Cameras.get())
        cameras->SetActive(show);
}

void TimelineEvents::describe(engine::TypeBuilder<TimelineEvents>& type)
{
    type.field("SkipAble", &TimelineEvents::SkipAble)
        .field("LastTimeline", &TimelineEvents::LastTimeline)
        .field("Cameras", &TimelineEvents::Cameras)
        .field("OtherCharacters", &TimelineEvents::OtherCharacters)
        .field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
        .field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

}  // namespace Kest
