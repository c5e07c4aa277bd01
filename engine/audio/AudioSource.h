#pragma once
// State of a sound emitter; the windowed front-end plays it, the headless runner does not.
// Clips are sound asset names. One-shots are queued for the front-end in a small fixed ring; when
// nobody drains it (headless) the oldest entries are simply overwritten.

#include <array>
#include <string>
#include <utility>

#include "engine/audio/AudioSettings.h"
#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    // A sound started with PlayOneShot: it plays over whatever the source is playing.
    struct OneShot {
        std::string clip;
        float volumeScale = 1.0f;  // multiplies `volume`
    };
    static constexpr int kMaxPendingOneShots = 8;

    std::string clip;        // sound asset name
    float volume = 1.0f;     // 0..1
    float pitch = 1.0f;      // playback speed factor; 1 = as recorded
    float spatialBlend = 0;  // 0 = 2D, 1 = fully 3D
    float minDistance = 1.0f;    // metres: a 3D sound is at full volume within this distance
    float maxDistance = 500.0f;  // metres: and silent beyond this one; it fades as minDistance / distance
    float time = 0.0f;       // playback position of `clip`, seconds; the front-end advances it
    AudioGroup group = AudioGroup::Effects;  // the group volume of Engine::audio that scales it
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    // Plays `clip` from the start.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void SetMute(bool value) { mute = value; }
    // Plays `oneShot` once at volume * volumeScale, without changing `clip` or stopping it.
    void PlayOneShot(const std::string& oneShot, float volumeScale);
    void PlayOneShot(const std::string& oneShot) { PlayOneShot(oneShot, 1.0f); }
    // One-shots started since the last take, oldest first, copied into the caller's buffer (at
    // most kMaxPendingOneShots are kept); returns how many. Called by the front-end each frame.
    int TakeOneShots(OneShot* out, int capacity);
    // Every one-shot ever started on this source, drained or not.
    long oneShotCount() const { return oneShotsStarted_; }
    // The most recent one-shot (empty clip before the first).
    const OneShot& lastOneShot() const;

    void Awake() override;
    static void describe(TypeBuilder<AudioSource>& type);

private:
    std::array<OneShot, kMaxPendingOneShots> oneShots_;
    int pendingOneShots_ = 0;   // not yet taken, at most kMaxPendingOneShots
    long oneShotsStarted_ = 0;
    bool playing_ = false;
};

template <>
struct EnumNames<AudioGroup> {
    static constexpr std::pair<const char*, AudioGroup> values[] = {
        {"Effects", AudioGroup::Effects},
        {"Music", AudioGroup::Music},
    };
};

}  // namespace engine
