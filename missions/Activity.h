#pragma once
// One mission of the gameplay scene. Every activity switches itself off when it wakes with its
// scene; the activity manager switches on the one of the current level. Each time it becomes active
// it places the player, sends its start line, waits OnInitDelayTimer seconds of game time and fires
// OnInit. Scene events later report completion, failure or a skip to the HUD, once per start: the
// first of them ends the mission, and later ones (a timer running out behind the complete panel, a
// second skip, a delayed completion) are dropped with a log line, as is an OnInit still waiting.
// Deactivating the object drops a start wait or a delayed completion still pending.

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class ActivityManager;
class IMissionScreens;

class Activity : public engine::Component {
public:
    engine::Ref<engine::Transform> PlayerInitPosition;  // where the player is placed at start; may be empty
    int Cash = 100;                                     // reward handed to the result screen
    float OnInitDelayTimer = 0.0f;                      // seconds of game time between start and OnInit
    float OnCompleteDelayTimer = 0.0f;                  // kept for the scenes that set it; nothing reads it
    engine::SceneEvent OnInit;      // the mission's opening steps
    engine::SceneEvent OnComplete;  // fired on completion and on skip
    engine::SceneEvent OnFailed;    // fired on failure
    engine::Ref<engine::Component> UI;  // the HUD (an IMissionScreens), taken at each start

    // Starts the start wait again: OnInitDelayTimer seconds of game time, then OnInit.
    void OnActivityInit();
    // Completes after `delay` seconds of game time (a later frame, even for 0), unless the activity
    // is switched off first. Scene events call this form.
    void ActivityComplete(float delay);
    // The HUD's complete panel with Cash, the " Activity Completed" line, then OnComplete.
    void ActivityComplete();
    // The HUD's failed panel, then OnFailed.
    void ActivityFailed();
    // The HUD's skip path with Cash, OnComplete, then the " Activity Skipped" line.
    void ActivitySkipped();
    // True once this start of the mission has completed, failed or been skipped.
    bool HasEnded() const { return ended_; }

    void Awake() override;
    void OnEnable() override;

    static void describe(engine::TypeBuilder<Activity>& type);

private:
    friend class ActivityManager;

    // Switches the activity on for the manager's selection; an activity that was inactive in its
    // scene wakes now and must not switch itself straight off again.
    void Select();
    engine::Routine InitAfterDelay();
    engine::Routine CompleteAfter(float delay);
    // Marks the mission ended; false, with a log line naming `outcome`, when it already was.
    bool End(const char* outcome);
    IMissionScreens* Screens() const;
    void Analytics(const char* suffix) const;

    bool selecting_ = false;
    bool ended_ = false;  // this start has reported its outcome
};

}  // namespace Kest
