/*
 * Plays a timeline asset: it keeps a playback time and drives animators, object activation, camera
 * shots and signals from it. Load reads the asset once and Resolve builds tracks_, which runs
 * parallel to the asset's tracks by index. Play, Advance and SetTime move the time and then call
 * Apply, which brings each track to that time and acts mostly on changes. Signal reactions and
 * SetActive can call back into the director, so run_ is raised at each start and stop, and code
 * still on the stack compares it before going on. End and OnDisable both undo the tracks through
 * StopTracks.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/SignalReceiver.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {

// --- playback ---

void PlayableDirector::Play()
{
    if (!Load())
        return;
    // Resuming keeps time_, run_ and each track's place, so markers that have already fired do not
    // fire again.
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        Enlist();
        return;
    }
    if (state_ == PlayState::Playing)
        return;
    state_ = PlayState::Playing;
    ++run_;
    Rewind();
    // SetTime may have moved time_ while the director was stopped. Playback then starts from
    // there, and the markers before that point are skipped.
    SeekMarkers();
    Enlist();
    Apply(false);
}

void PlayableDirector::Pause()
{
    // Only the state changes. The live shot stays on and the saved blends stay saved until
    // playback resumes or stops.
    if (state_ == PlayState::Playing)
        state_ = PlayState::Paused;
}

void PlayableDirector::Stop()
{
    if (state_ != PlayState::Stopped)
        End();
}

void PlayableDirector::SetTime(double seconds)
{
    time_ = std::clamp(seconds, 0.0, duration());
    if (state_ == PlayState::Stopped)
        return;
    // Markers are sought before Apply, so those jumped over stay silent and one exactly at the new
    // time fires. With markers at 1 and 2, SetTime(2) leaves nextMarker at 1, and Apply fires the
    // second only. A jump back arms the later markers again.
    SeekMarkers();
    Apply(true);
}

double PlayableDirector::duration()
{
    // An asset that cannot be loaded has length 0, so SetTime then clamps to 0.
    return Load() ? asset_->duration : 0.0;
}

const TimelineAsset* PlayableDirector::asset()
{
    return Load() ? asset_.get() : nullptr;
}

// --- outputs ---

int PlayableDirector::outputCount()
{
    return Load() ? static_cast<int>(asset_->tracks.size()) : 0;
}

const std::string& PlayableDirector::outputStream(int index)
{
    // The result is a reference, so the answer for a bad index has to be a string that outlives
    // the call.
    static const std::string none;
    if (index < 0 || index >= outputCount())
        return none;
    return asset_->tracks.at(static_cast<std::size_t>(index)).stream;
}

TimelineTrackKind PlayableDirector::outputKind(int index)
{
    if (index < 0 || index >= outputCount())
        return TimelineTrackKind::Animation;
    return asset_->tracks.at(static_cast<std::size_t>(index)).kind;
}

Object* PlayableDirector::GetGenericBinding(int index)
{
    // outputCount loads the asset and gives 0 when that fails, so each index is refused before
    // asset_ or tracks_ is used.
    if (index < 0 || index >= outputCount())
        return nullptr;
    const TrackState& state = tracks_[static_cast<std::size_t>(index)];
    switch (asset_->tracks[static_cast<std::size_t>(index)].kind) {
    case TimelineTrackKind::Animation: return state.animator.get();
    case TimelineTrackKind::Camera: return state.brain.get();
    default: return state.object.get();
    }
}

bool PlayableDirector::SetGenericBinding(int index, Object* binding)
{
    if (index < 0 || index >= outputCount())
        return false;
    const std::size_t at = static_cast<std::size_t>(index);
    // A null binding is accepted and clears the output. Bind fails only for an object that does
    // not suit the track, and then leaves the old binding in place.
    if (Bind(tracks_[at], asset_->tracks[at], binding))
        return true;
    engine().debug.LogError("PlayableDirector \"" + gameObject().path() + "\": output \"" + asset_->tracks[at].stream +
                            "\" (" + TimelineTrackKindName(asset_->tracks[at].kind) +
                            " track) cannot be bound to that object");
    return false;
}

// --- lifecycle ---

void PlayableDirector::Awake()
{
    if (playOnAwake)
        Play();
}

void PlayableDirector::OnDisable()
{
    if (state_ == PlayState::Stopped)
        return;
    // No activation here (the hierarchy is being switched off), but the brain gets its blend back
    // and the live shot goes off: left on, a shot outside this hierarchy would hold the view at
    // once, and one inside it as soon as the hierarchy is shown again.
    StopTracks();
}

// --- helpers ---

void PlayableDirector::Advance(float scaledDt, float realDt)
{
    if (timeUpdateMode == TimeUpdate::Manual)
        return;
    time_ += timeUpdateMode == TimeUpdate::GameTime ? scaledDt : realDt;
    const bool finished = time_ >= duration();
    // Held at the exact end, so the last-instant rules for spans and shots apply: at duration 5, a
    // step from 4.99 to 5.01 is applied as 5.
    if (finished)
        time_ = duration();
    // Apply gives false when a track stopped or restarted the director on the way. End must not
    // run then, or it would stop the new run.
    if (Apply(false) && finished)
        End();
}

bool PlayableDirector::Load()
{
    if (loaded_)
        return asset_ != nullptr;
    // Set before the outcome is known: there is one attempt per director, so a failure is logged
    // once and later calls just return false.
    loaded_ = true;
    TimelineSystem* system = engine().GetSystem<TimelineSystem>();
    std::string error;
    if (!system)
        error = "the engine has no TimelineSystem to play it";
    else if (playableAsset.empty())
        error = "no timeline asset named";
    else
        asset_ = system->LoadAsset(engine(), playableAsset, error);
    // Resolve has logged the exact place of its failure, so this path leaves without the general
    // error line below. Clearing asset_ makes later calls report failure too.
    if (asset_ && !Resolve(TimelineSystem::AssetPath(engine(), playableAsset))) {
        asset_ = nullptr;
        tracks_.clear();
        return false;
    }
    if (!asset_)
        engine().debug.LogError("PlayableDirector \"" + gameObject().path() + "\": " + error +
                                "; the director plays nothing");
    return asset_ != nullptr;
}

bool PlayableDirector::Resolve(const std::string& file)
{
    tracks_.assign(asset_->tracks.size(), TrackState{});
    auto fail = [&](const std::string& place, const std::string& what) {
        engine().debug.LogError(file + ": " + place + ": " + what + " (director \"" + gameObject().path() +
                                "\"); the director plays nothing");
        return false;
    };
    for (std::size_t i = 0; i < asset_->tracks.size(); ++i) {
        const TimelineTrack& track = asset_->tracks[i];
        const std::string place = "tracks[" + std::to_string(i) + "]";
        // A track with no binding is not an error: it stays unbound, and can be given an object
        // through SetGenericBinding.
        if (!track.binding.empty()) {
            GameObject* object = FindBinding(track.binding);
            if (!object)
                return fail(place + ".binding", "no object \"" + track.binding + "\"");
            // An object found by path can fail here only on an animation or camera track, since
            // the other kinds take any GameObject. That is why the message needs just two
            // component names.
            if (!Bind(tracks_[i], track, object))
                return fail(place + ".binding", "\"" + track.binding + "\" has no " +
                                                    (track.kind == TimelineTrackKind::Camera ? "CameraBrain" : "Animator"));
        }
        for (std::size_t s = 0; s < track.shots.size(); ++s) {
            const std::string& camera = track.shots[s].camera;
            GameObject* object = FindBinding(camera);
            const std::string where = place + ".shots[" + std::to_string(s) + "].camera";
            if (!object)
                return fail(where, "no object \"" + camera + "\"");
            if (!object->GetComponent<VirtualCameraBase>())
                return fail(where, "\"" + camera + "\" has no virtual camera");
            // Added once per shot, in order, so a shot's index in the track is also its index in
            // shotCameras. ApplyCamera and StopTracks rely on that.
            tracks_[i].shotCameras.emplace_back(object);
        }
    }
    return true;
}

GameObject* PlayableDirector::FindBinding(const std::string& path) const
{
    // Must come first, because front() below needs at least one character.
    if (path.empty())
        return nullptr;
    if (path == ".")
        return &gameObject();
    if (path.front() == '/')
        return engine().FindByPath(path);
    return gameObject().FindChild(path);
}

bool PlayableDirector::Bind(TrackState& state, const TimelineTrack& track, Object* binding)
{
    // The binding may be a GameObject or one of its components; object ends up as the GameObject
    // in both cases and stays null for a null binding.
    GameObject* object = dynamic_cast<GameObject*>(binding);
    if (!object) {
        if (auto* component = dynamic_cast<Component*>(binding))
            object = &component->gameObject();
    }
    if (binding && !object)
        return false;
    switch (track.kind) {
    case TimelineTrackKind::Animation: {
        Animator* animator = dynamic_cast<Animator*>(binding);
        if (!animator && object)
            animator = object->GetComponent<Animator>();
        if (binding && !animator)
            return false;
        state.animator = animator;
        // Forgetting the current state makes the next ApplyAnimation start the state that is due
        // on the newly bound animator.
        state.current = -1;
        return true;
    }
    case TimelineTrackKind::Camera: {
        CameraBrain* brain = dynamic_cast<CameraBrain*>(binding);
        if (!brain && object)
            brain = object->GetComponent<CameraBrain>();
        if (binding && !brain)
            return false;
        state.brain = brain;
        state.blendSaved = false;
        return true;
    }
    default:
        state.object = object;
        // -1 is neither on nor off, so the next ApplyActivation calls SetActive on the new object
        // whichever way it goes.
        state.active = -1;
        return true;
    }
}

void PlayableDirector::Rewind()
{
    // -1 stands for nothing applied yet, so the first Apply of a run acts on each track even if
    // the last run ended at the same key, shot or state.
    for (TrackState& state : tracks_) {
        state.current = -1;
        state.active = -1;
        state.nextMarker = 0;
    }
}

bool PlayableDirector::Apply(bool jumped)
{
    // Kept to notice a stop or restart from inside a track. The remaining tracks are then left
    // alone, since StopTracks or a new Play has already set their state.
    const unsigned run = run_;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const TimelineTrack& track = asset_->tracks[i];
        TrackState& state = tracks_[i];
        switch (track.kind) {
        case TimelineTrackKind::Animation: ApplyAnimation(track, state, jumped); break;
        case TimelineTrackKind::Activation: ApplyActivation(track, state); break;
        case TimelineTrackKind::Camera: ApplyCamera(track, state); break;
        case TimelineTrackKind::Signal:
            if (!ApplySignals(track, state, run))
                return false;
            break;
        }
        // A track may hide the director's own object, which stops it where it is.
        if (run != run_)
            return false;
    }
    return true;
}

void PlayableDirector::ApplyAnimation(const TimelineTrack& track, TrackState& state, bool jumped)
{
    Animator* animator = state.animator.get();
    if (!animator)
        return;
    int key = -1;
    // Finds the last state key at or before time_, counting on keys in time order; key stays -1
    // before the first one. With keys at 0 and 2, time 1.5 gives key 0.
    while (key + 1 < static_cast<int>(track.states.size()) && track.states[static_cast<std::size_t>(key + 1)].at <= time_)
        ++key;
    if (key != state.current) {
        state.current = key;
        if (key >= 0) {
            const TimelineStateKey& playing = track.states[static_cast<std::size_t>(key)];
            // After a jump the state is cut to, with no fade. The cross-fade is asked for only
            // when the key changes, so a state in progress is not restarted each frame.
            animator->CrossFadeInFixedTime(playing.state, jumped ? 0.0f : playing.fade);
        }
    }
    if (track.keys.empty())
        return;
    std::size_t next = 0;
    while (next < track.keys.size() && track.keys[next].at <= time_)
        ++next;
    // The pose lies between the keys on either side of time_. With keys at 1 and 3, time 2 gives
    // next = 1 and t = 0.5. Before the first key or after the last, a and b are the same key, the
    // span is 0 and that key's pose is held.
    const TimelineTransformKey& a = track.keys[next == 0 ? 0 : next - 1];
    const TimelineTransformKey& b = track.keys[std::min(next, track.keys.size() - 1)];
    const double span = b.at - a.at;
    const float t = span > 0.0 ? static_cast<float>((time_ - a.at) / span) : 1.0f;
    const Vector3 position = a.position + (b.position - a.position) * t;
    const Quaternion rotation = Quat::Slerp(Quat::Euler(a.euler), Quat::Euler(b.euler), t);
    animator->transform().SetPositionAndRotation(position, rotation);
}

void PlayableDirector::ApplyActivation(const TimelineTrack& track, TrackState& state)
{
    GameObject* object = state.object.get();
    if (!object)
        return;
    bool inside = false;
    // The end is exclusive, so spans 1 to 2 and 2 to 3 meet at 2 without a gap.
    for (const TimelineSpan& span : track.spans)
        inside = inside || (span.start <= time_ && time_ < span.end);
    // The last instant of a span that runs to the end counts as inside, so the end state decides.
    for (const TimelineSpan& span : track.spans)
        inside = inside || (span.end >= duration() && time_ >= duration() && span.start <= time_);
    // SetActive is called only when the wanted state changes, so a change made elsewhere in the
    // middle of a span is not overwritten every frame.
    if (state.active == (inside ? 1 : 0))
        return;
    state.active = inside ? 1 : 0;
    object->SetActive(inside);
}

void PlayableDirector::ApplyCamera(const TimelineTrack& track, TrackState& state)
{
    int shot = -1;
    // Where shots overlap, the first in the list wins, because the search stops at the first
    // match.
    for (std::size_t s = 0; s < track.shots.size() && shot < 0; ++s) {
        const TimelineShot& candidate = track.shots[s];
        const bool lastInstant = time_ >= duration() && candidate.end >= duration();
        if (candidate.start <= time_ && (time_ < candidate.end || lastInstant))
            shot = static_cast<int>(s);
    }
    if (shot == state.current)
        return;
    if (CameraBrain* brain = state.brain.get()) {
        // Saved once, before the first change. Saving again at a later shot would take the
        // previous shot's blend for the brain's own.
        if (!state.blendSaved) {
            state.savedBlend = brain->m_DefaultBlend;
            state.blendSaved = true;
            // The running number records the order of saves across tracks, which PutBlendsBack
            // needs when two tracks share a brain.
            state.blendSavedAs = ++blendSaves_;
        }
        // Set before the cameras are switched, so the brain already holds this shot's blend when
        // its camera comes on. In a gap between shots the last blend stays.
        if (shot >= 0)
            brain->m_DefaultBlend = track.shots[static_cast<std::size_t>(shot)].blend;
    }
    if (state.current >= 0) {
        if (GameObject* leaving = state.shotCameras[static_cast<std::size_t>(state.current)].get())
            leaving->SetActive(false);
    }
    state.current = shot;
    if (shot >= 0) {
        if (GameObject* coming = state.shotCameras[static_cast<std::size_t>(shot)].get())
            coming->SetActive(true);
    }
}

bool PlayableDirector::ApplySignals(const TimelineTrack& track, TrackState& state, unsigned run)
{
    while (state.nextMarker < track.markers.size() && track.markers[state.nextMarker].at <= time_) {
        const std::string& signal = track.markers[state.nextMarker].signal;
        // Stepped before anything can leave this pass, so the continue below cannot loop on the
        // same marker. A track with no object passes its markers silently.
        ++state.nextMarker;
        GameObject* object = state.object.get();
        if (!object)
            continue;
        const std::size_t count = object->components().size();
        // A reaction may add or remove components. The count taken beforehand leaves additions at
        // the end out of this signal, and the live size keeps the index in range after a removal.
        for (std::size_t c = 0; c < count && c < object->components().size(); ++c) {
            auto* receiver = dynamic_cast<SignalReceiver*>(object->components()[c].get());
            if (receiver && receiver->isActiveAndEnabled() && receiver->signal == signal) {
                receiver->reaction.Invoke(*receiver);
                // The reaction stopped or restarted the director, so the remaining receivers and
                // markers of the old run are dropped.
                if (run != run_)
                    return false;
            }
        }
    }
    return true;
}

void PlayableDirector::SeekMarkers()
{
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const auto& markers = asset_->tracks[i].markers;
        std::size_t next = 0;
        while (next < markers.size() && markers[next].at < time_)
            ++next;
        tracks_[i].nextMarker = next;
    }
}

void PlayableDirector::StopTracks()
{
    // State and run number change before any object is touched. Hiding a shot may disable the
    // director's own object, and OnDisable then finds it stopped and returns at once.
    state_ = PlayState::Stopped;
    ++run_;
    time_ = 0.0;
    // Done before the live shot goes off, so the brain has its own blend back by the time its
    // camera changes.
    PutBlendsBack();
    for (TrackState& state : tracks_) {
        // On an animation track current counts state keys, not shots. The check for an empty list
        // keeps such an index from being used on shotCameras.
        if (state.current >= 0 && !state.shotCameras.empty()) {
            if (GameObject* shot = state.shotCameras[static_cast<std::size_t>(state.current)].get())
                shot->SetActive(false);
        }
        state.current = -1;
    }
}

void PlayableDirector::PutBlendsBack()
{
    // Undoes the saves newest first, one per pass. Say a brain starts with blend A: track 1 saves
    // A and sets B, then track 2 saves B and sets C. Undoing 2 and then 1 gives B and then A; the
    // other order would leave B.
    for (;;) {
        TrackState* latest = nullptr;
        for (TrackState& state : tracks_) {
            if (state.blendSaved && (!latest || state.blendSavedAs > latest->blendSavedAs))
                latest = &state;
        }
        if (!latest)
            return;
        if (CameraBrain* brain = latest->brain.get())
            brain->m_DefaultBlend = latest->savedBlend;
        latest->blendSaved = false;
    }
}

void PlayableDirector::End()
{
    StopTracks();
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const TimelineTrack& track = asset_->tracks[i];
        TrackState& state = tracks_[i];
        // Keep leaves the object as the last Apply left it; the other choices set it on or off now
        // that playback is over.
        if (track.kind != TimelineTrackKind::Activation || track.after == TimelinePostPlayback::Keep)
            continue;
        state.active = -1;
        if (GameObject* object = state.object.get())
            object->SetActive(track.after == TimelinePostPlayback::Active);
    }
}

void PlayableDirector::Enlist()
{
    // Called on resume as well as on a fresh start. Without a TimelineSystem it does nothing.
    if (TimelineSystem* system = engine().GetSystem<TimelineSystem>())
        system->Register(*this);
}

void PlayableDirector::describe(TypeBuilder<PlayableDirector>& type)
{
    // The quoted names are separate from the C++ members, so renaming a member does not change the
    // name it is registered under.
    type.field("playableAsset", &PlayableDirector::playableAsset)
        .field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("timeUpdateMode", &PlayableDirector::timeUpdateMode);
    type.operation("Play", &PlayableDirector::Play)
        .operation("Pause", &PlayableDirector::Pause)
        .operation("Stop", &PlayableDirector::Stop);
}

}  // namespace engine
