#pragma once
// The scene's one cutscene controller. PlayFromTimelines shows a cutscene's hierarchy and plays
// its director; the cutscene's TimelineEvents then put the scene in cutscene mode (isTimeLine):
// the player's character handed to the cutscene, the HUD in focus mode, the camera brain on its
// smart update. SkipCutscene (the HUD's skip button) jumps the director to 0.1 s before its end,
// so the end of the cutscene, and whatever it does there, still plays.
//
// The manager tells the HUD, through ICutsceneState, whether the current cutscene was skipped and
// whether the last one to end was the level's closing one.

#include "core/ICutsceneState.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {
class Button;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TimelineHandler;

class TimelineManager : public engine::Component, public ICutsceneState {
public:
    // A skip lands this many seconds before the end of the cutscene.
    static constexpr double kSkipLead = 0.1;

    bool InitFromGameManager = true;  // initialise from the game manager's initialisation list, else at start
    engine::Ref<engine::Button> SkipButton;  // the HUD's skip button; configured
    bool timelineskiped = false;   // the current cutscene was skipped
    bool IslastTimeline = false;   // the cutscene that ended last was the level's closing one
    engine::Ref<TimelineHandler> Player;  // the player's handler, found in Init

    // The manager that woke first; no search (null when none did, or it was destroyed).
    static TimelineManager* Instance() { return s_Instance.get(); }

    // The cutscene now playing, or the last one after it ended; null before the first.
    engine::PlayableDirector* playableDirector() const { return playableDirector_.get(); }
    bool IsTimelinePlaying() const { return isTimelinePlaying_; }

    // Finds the player's handler and hides the skip button.
    void Init();
    // Remembers `director`, activates its object, plays it and clears timelineskiped. A director
    // whose timeline cannot be read is not shown: its cutscene's end sequence runs at once.
    void PlayFromTimelines(engine::PlayableDirector& director);
    // timelineskiped = true; the current director, while it runs, jumps to its duration minus kSkipLead.
    void SkipCutscene();
    void SkipButtonHandler(bool show);
    // Enters (true) or leaves cutscene mode: the player's handler, HUD focus, camera update mode.
    void isTimeLine(bool status);

    bool TimelineSkipped() const override { return timelineskiped; }
    bool LastTimelineEnded() const override { return IslastTimeline; }

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<TimelineManager>& type);

private:
    engine::Ref<engine::PlayableDirector> playableDirector_;
    bool isTimelinePlaying_ = false;
    static engine::Ref<TimelineManager> s_Instance;
};

}  // namespace Kest
