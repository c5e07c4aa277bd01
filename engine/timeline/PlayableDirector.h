#pragma once
// Plays one timeline asset (content/timelines/<playableAsset>.timeline.json) on the scene: the
// tracks described in TimelineAsset.h, advanced by the TimelineSystem in the frame's animation
// phase, after the animators, with game time (stops at time scale 0) or real time.
//
// The asset is read, and its authored bindings found, the first time anything needs it (its
// outputs, Play, or waking with playOnAwake), so code can rebind outputs of a director whose object
// has not woken yet. A bad asset, or one naming an object that is not there, writes one error line
// naming the file and the place; the director is inert from then on (plays nothing, no outputs).
//
// Time: Play starts (or resumes) at `time()`; each frame the time moves on and every track is
// applied at the new time. Reaching `duration()` applies the tracks there, then ends as Stop
// does. SetTime jumps: state, shot and activation tracks take the state of the new time at once
// (states without a fade), and signals between the old time and the new one are passed over.
// Stop (and the end) turn the shot cameras off, put the camera brain's default blend back, give
// each activation track's object its `after` state (after the other tracks, so a track that hides
// the cutscene's own hierarchy does so last) and rewind to 0. Deactivating the director's object
// while it plays stops it where it is, without those end states (the brain's blend is put back and
// the live shot's camera is switched off).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/core/Ref.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {

class Animator;
class CameraBrain;
class GameObject;
class TimelineSystem;
template <class T>
class TypeBuilder;

class PlayableDirector : public Component {
public:
    enum class TimeUpdate { GameTime, UnscaledGameTime, Manual };
    enum class PlayState { Stopped, Playing, Paused };

    std::string playableAsset;  // asset name in content/timelines
    bool playOnAwake = false;
    TimeUpdate timeUpdateMode = TimeUpdate::GameTime;  // Manual: moves only through SetTime

    void Play();
    void Pause();
    void Stop();
    // Seconds from the start of the timeline.
    double time() const { return time_; }
    // Clamped to 0..duration(). While playing, the tracks are applied at the new time at once.
    void SetTime(double seconds);
    // Seconds; 0 while inert. Reads the asset on first use.
    double duration();
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }
    // The asset, read on first use; null when inert.
    const TimelineAsset* asset();
    bool inert() const { return loaded_ && !asset_; }

    // --- outputs: one per track, in the asset's order ---
    int outputCount();
    // The output's stream name; empty for an index outside 0..outputCount()-1.
    const std::string& outputStream(int index);
    TimelineTrackKind outputKind(int index);
    // The Animator (animation tracks), CameraBrain (camera tracks) or GameObject (activation and
    // signal tracks) the output drives; null when unbound.
    Object* GetGenericBinding(int index);
    // Rebinds an output: an Animator / CameraBrain, or an object (or a component of it) carrying
    // one; any object for activation and signal tracks; null unbinds. A binding that does not fit
    // the track is refused with one error line (false) and the old binding stays.
    bool SetGenericBinding(int index, Object* binding);

    void Awake() override;
    void OnDisable() override;

    static void describe(TypeBuilder<PlayableDirector>& type);

private:
    friend class TimelineSystem;

    struct TrackState {
        Ref<Animator> animator;    // Animation
        Ref<CameraBrain> brain;    // Camera
        Ref<GameObject> object;    // Activation, Signal
        std::vector<Ref<GameObject>> shotCameras;  // Camera: one per shot
        int current = -1;          // state key or shot applied last; -1 none
        int active = -1;           // Activation: -1 not yet set, else 0 / 1
        std::size_t nextMarker = 0;
        CameraBlendDefinition savedBlend;
        bool blendSaved = false;
        unsigned blendSavedAs = 0;  // order of the saving, among this director's camera tracks
    };

    // The TimelineSystem's frame call: moves time on by the clock of timeUpdateMode.
    void Advance(float scaledDt, float realDt);
    bool wantsFrames() const { return state_ == PlayState::Playing && isActiveAndEnabled(); }

    bool Load();
    bool Resolve(const std::string& file);
    GameObject* FindBinding(const std::string& path) const;
    bool Bind(TrackState& state, const TimelineTrack& track, Object* binding);
    void Rewind();
    // Applies every track at time_; false when a signal's event stopped or restarted the director.
    bool Apply(bool jumped);
    void ApplyAnimation(const TimelineTrack& track, TrackState& state, bool jumped);
    void ApplyActivation(const TimelineTrack& track, TrackState& state);
    void ApplyCamera(const TimelineTrack& track, TrackState& state);
    bool ApplySignals(const TimelineTrack& track, TrackState& state, unsigned run);
    void SeekMarkers();
    // Stopped at time 0: every brain's default blend put back, the live shot's camera switched off.
    void StopTracks();
    // Puts the saved blends back, the latest saving first, so that a brain shared by two camera
    // tracks ends with the blend the first of them found.
    void PutBlendsBack();
    void End();
    void Enlist();

    std::shared_ptr<const TimelineAsset> asset_;
    std::vector<TrackState> tracks_;
    double time_ = 0.0;
    PlayState state_ = PlayState::Stopped;
    unsigned run_ = 0;  // changes at every Play from stopped, Stop and end
    unsigned blendSaves_ = 0;  // camera tracks' blend savings so far
    bool loaded_ = false;
    bool listed_ = false;  // on the TimelineSystem's list
};

template <>
struct EnumNames<PlayableDirector::TimeUpdate> {
    using M = PlayableDirector::TimeUpdate;
    static constexpr std::pair<const char*, M> values[] = {
        {"GameTime", M::GameTime}, {"UnscaledGameTime", M::UnscaledGameTime}, {"Manual", M::Manual}};
};

}  // namespace engine
