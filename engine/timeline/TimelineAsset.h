#pragma once
// A cutscene as data: content/timelines/<Name>.timeline.json, read by TimelineAssetReader and
// played by a PlayableDirector. Plain records; times are seconds from the start of the timeline.
//
// Every track is an output with a stream name (what code looks a binding up by) and an authored
// binding: a path to an object, relative to the director's object ("." is that object itself) or,
// starting with "/", a scene path. The kinds:
//   Animation   the bound object's Animator: cross-fades to each state at its time, and moves the
//               object along transform keys (world position and Euler degrees, interpolated);
//   Activation  the bound object is active inside the spans and inactive outside them while the
//               timeline plays; at the end (or a stop) it takes the track's `after` state;
//   Camera      the bound object's CameraBrain: each shot's virtual camera is active (live) during
//               its span, blended into with the shot's blend, and inactive outside it;
//   Signal      at each marker's time, the SignalReceivers on the bound object for that signal
//               invoke their scene event.

#include <string>
#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/math/MathTypes.h"

namespace engine {

enum class TimelineTrackKind { Animation, Activation, Camera, Signal };

// What an activation track leaves its object as when the timeline ends or is stopped.
enum class TimelinePostPlayback { Inactive, Active, Keep };

struct TimelineStateKey {
    double at = 0.0;
    std::string state;  // animator state name
    float fade = 0.25f;  // cross-fade, seconds of animation time; 0 switches at once
};

struct TimelineTransformKey {
    double at = 0.0;
    Vector3 position{0.0f};
    Vector3 euler{0.0f};  // degrees
};

struct TimelineSpan {
    double start = 0.0;
    double end = 0.0;  // exclusive
};

struct TimelineShot {
    double start = 0.0;
    double end = 0.0;  // exclusive
    std::string camera;  // path of the virtual camera's object, as bindings are written
    CameraBlendDefinition blend{CameraBlendDefinition::Style::Cut, 0.0f};
};

struct TimelineMarker {
    double at = 0.0;
    std::string signal;
};

struct TimelineTrack {
    TimelineTrackKind kind = TimelineTrackKind::Animation;
    std::string stream;   // output name, e.g. "Player", "Camera"
    std::string binding;  // authored binding path; empty: unbound until code binds it
    std::vector<TimelineStateKey> states;        // Animation, ascending `at`
    std::vector<TimelineTransformKey> keys;      // Animation, ascending `at`
    std::vector<TimelineSpan> spans;             // Activation
    TimelinePostPlayback after = TimelinePostPlayback::Inactive;  // Activation
    std::vector<TimelineShot> shots;             // Camera, ascending `start`
    std::vector<TimelineMarker> markers;         // Signal, ascending `at`
};

struct TimelineAsset {
    std::string name;  // asset name, for messages
    double duration = 0.0;
    std::vector<TimelineTrack> tracks;
};

const char* TimelineTrackKindName(TimelineTrackKind kind);

}  // namespace engine
