#include "cutscenes/TimelineManager.h"

#include <algorithm>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/IMissionScreens.h"
#include "cutscenes/TimelineEvents.h"
#include "cutscenes/TimelineHandler.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"

namespace Kest {

engine::Ref<TimelineManager> TimelineManager::s_Instance;

void TimelineManager::Init()
{
    GameManager* manager = GameManager::Instance(engine());
    // The handler is expected on the same object as the game manager's Player. Without one,
    // isTimeLine still switches the HUD and the cameras.
    if (manager && manager->Player)
        Player = manager->Player->gameObject().GetComponent<TimelineHandler>();
    SkipButtonHandler(false);
}

void TimelineManager::PlayFromTimelines(engine::PlayableDirector& director)
{
    playableDirector_ = &director;
    // The timeline is read before the cutscene's object is shown: a cutscene that cannot play must
    // not hide the bird, take the HUD into focus and show the skip button with nothing to undo it.
    // Reading it wrote the one error line (naming the file and the place); the cutscene ends at
    // once, so what the level wired to its end goes on.
    if (!director.asset()) {
        timelineskiped = false;
        if (auto* events = director.gameObject().GetComponentInChildren<TimelineEvents>(true))
            events->RunEndSequence();
        return;
    }
    director.gameObject().SetActive(true);
    director.Play();
    timelineskiped = false;
}

void TimelineManager::SkipCutscene()
{
    // The mark is set even when no director is running to be moved.
    timelineskiped = true;
    // Only a running cutscene jumps: a stopped director would keep the time and start its next
    // play 0.1 s before the end.
    engine::PlayableDirector* director = playableDirector_.get();
    // A 12 s cutscene jumps to 11.9 s. One shorter than the lead, say 0.05 s, would give a
    // negative time, so it is held at 0.
    if (director && director->state() != engine::PlayableDirector::PlayState::Stopped)
        director->SetTime(std::max(0.0, director->duration() - kSkipLead));
}

void TimelineManager::SkipButtonHandler(bool show)
{
    if (engine::Button* button = SkipButton.get())
        button->gameObject().SetActive(show);
}

void TimelineManager::isTimeLine(bool status)
{
    // The mode is stored before the others are told, so whatever they call back into already reads
    // the new value.
    isTimelinePlaying_ = status;
    if (TimelineHandler* handler = Player.get())
        handler->IsTimeLine(status);
    if (IMissionScreens* hud = IMissionScreens::Instance(engine()))
        hud->Focus(status);
    // Leaving sets FixedUpdate outright; the mode in use before the cutscene is not remembered.
    if (CameraManager* cameras = CameraManager::Instance(engine()))
        cameras->ChangeCameraUpdateMode(status ? engine::CameraBrain::UpdateMethod::SmartUpdate
                                               : engine::CameraBrain::UpdateMethod::FixedUpdate);
}

void TimelineManager::Awake()
{
    // A later manager does not replace a living one. After that one is destroyed the reference
    // reads as empty, and the next manager to wake takes its place.
    if (!s_Instance)
        s_Instance = this;
    // Registration happens for each manager that wakes, whether or not it became the stored
    // instance.
    ICutsceneState::Register(*this);
    // InitFromGameManager picks one of two routes, the game manager's list here or Start below, so
    // Init is not run by both.
    if (!InitFromGameManager)
        return;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&TimelineManager::Init>(this));
}

void TimelineManager::Start()
{
    if (!InitFromGameManager)
        Init();
}

void TimelineManager::describe(engine::TypeBuilder<TimelineManager>& type)
{
    type.field("InitFromGameManager", &TimelineManager::InitFromGameManager)
        .field("SkipButton", &TimelineManager::SkipButton)
        .field("timelineskiped", &TimelineManager::timelineskiped)
        .field("IslastTimeline", &TimelineManager::IslastTimeline);
    type.operation("Init", &TimelineManager::Init)
        .operation("SkipCutscene", &TimelineManager::SkipCutscene)
        .operation("SkipButtonHandler", &TimelineManager::SkipButtonHandler)
        .operation("isTimeLine", &TimelineManager::isTimeLine)
        .operation("PlayFromTimelines", &TimelineManager::PlayFromTimelines);
}

}  // namespace Kest
