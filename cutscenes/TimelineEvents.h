#pragma once
// Sits in a cutscene's own hierarchy and marks its start and end: enabling it (the manager
// activating the director's object) runs the start sequence, disabling it (the cutscene hiding its
// own hierarchy at its end) runs the end sequence. Between them the live player is hidden, the
// cutscene's cameras are shown and its other characters are handed to it.
//
// Start: hide the player, show Cameras, OtherCharacters to the cutscene (in list order), the skip
// button shown when SkipAble, the manager into cutscene mode, OnTimelineStart.
// End: show the player, hide Cameras, OtherCharacters back, the skip button hidden, the manager
// out of cutscene mode, the manager's IslastTimeline = LastTimeline, OnTimelineEnd. A cutscene
// unloaded with its scene (a reload while it plays) runs no end sequence; one destroyed while its
// scene stays runs it. The manager also runs it for a cutscene whose timeline cannot be read, so
// that what the level wired to the end still happens.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TimelineHandler;

class TimelineEvents : public engine::Component {
public:
    bool SkipAble = false;      // show the skip button during this cutscene
    bool LastTimeline = false;  // this is the level's closing cutscene
    engine::Ref<engine::GameObject> Cameras;  // the cutscene's cameras, shown only while it runs; required
    std::vector<engine::Ref<TimelineHandler>> OtherCharacters;  // non-player characters it animates
    engine::SceneEvent OnTimelineStart;
    engine::SceneEvent OnTimelineEnd;

    // The end sequence, whether or not the start ran (a cutscene that could not play ends at once).
    void RunEndSequence();

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<TimelineEvents>& type);

private:
    void ShowPlayer(bool show);
    void ShowCameras(bool show);

    bool started_ = false;  // the start sequence ran and the end has not
};

}  // namespace Kest
