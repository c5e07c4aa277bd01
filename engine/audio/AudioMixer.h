#pragma once
// Plays the engine's AudioSources through the SDL audio device (float32 stereo, 48 kHz). Update,
// once per drawn frame on the main thread, turns the sources into voices: a source's clip while it
// is playing, and each one-shot it was asked for; it moves them with their sources and writes the
// playback position back into AudioSource::time. The device thread mixes the voices in its
// callback, which allocates nothing and never touches the engine.
//
// Clips are content/sounds/<name>.wav, decoded whole when first needed; the first Update decodes
// every file of the folder. A missing or malformed file writes one error line naming the file and
// what is wrong, and plays silence. The listener is the rendering camera (the object with the
// CameraBrain); Engine::audio gives the master volume, the volume of each source group and
// the global pause.
//
// Without a device (Open failed, or OpenManual), Update does the same work and nothing plays
// unless the owner calls Render itself, as tests do.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace engine {

class Debug;
class Engine;

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;  // output frames per second
    static constexpr int kMaxVoices = 48;       // sounds heard at once; later one-shots are dropped

    // Opens the default audio device and starts it (one line naming SDL's driver); false (one error
    // line, the game runs silent) when there is none. SDL_AUDIODRIVER picks the driver: tests and CI
    // use "dummy", which plays to nowhere at the device's pace.
    bool Open(Debug& debug);
    // Runs without a device: the caller mixes with Render.
    void OpenManual();
    // Starts, stops and moves voices from the loaded scenes' AudioSources. Main thread only.
    void Update(Engine& engine);
    // Stops the device (if any) and forgets every voice and clip.
    void Close();
    // Mixes `frames` stereo frames into `out` (overwritten). The device callback calls it; call
    // it yourself only without a device.
    void Render(float* out, int frames);

    bool deviceOpen() const { return device_ != 0; }
    // Voices playing after the last Update.
    int activeVoices() const;

    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

private:
    // The main thread's record of a voice.
    struct Slot {
        Ref<AudioSource> source;
        float volumeScale = 1.0f;  // one-shots: the scale they were started with
        float writtenTime = 0.0f;  // the AudioSource::time last written; another value is a seek
        bool used = false;
        bool oneShot = false;
    };
    // A one-shot taken from a source this frame, before the voices are locked.
    struct Start {
        AudioSource* source = nullptr;
        const AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
    };

    static void Callback(void* self, std::uint8_t* stream, int bytes);
    // The decoded clip of that name; null (with one error line the first time) when unusable.
    const AudioClip* Clip(const std::string& name, Engine& engine);
    void LoadFolder(Engine& engine);
    void CollectOneShots(AudioSource& source, Engine& engine);
    void ReadBack();
    void PlaySource(AudioSource& source, const AudioClip* clip, const Listener& listener);
    void StartOneShot(const Start& start, const Listener& listener);
    void SetVoice(MixVoice& voice, const AudioSource& source, float volumeScale, const Listener& listener);
    int FindSlot(const AudioSource& source) const;
    int FreeSlot() const;
    void Lock();
    void Unlock();

    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: unusable, reported
    std::array<Slot, kMaxVoices> slots_;
    std::array<MixVoice, kMaxVoices> voices_;  // shared with the callback under the device lock
    float master_ = 1.0f;                      // shared with the callback
    float musicVolume_ = 1.0f;                 // Engine::audio's group volumes of this Update
    float effectsVolume_ = 1.0f;
    bool paused_ = false;                      // shared with the callback
    // This Update's sources and one-shots, emptied at its end (capacity kept): a voice remembers
    // its source only through its slot's Ref, which reads null once the source is gone.
    std::vector<AudioSource*> sources_;
    std::vector<const AudioClip*> sourceClips_;
    std::vector<Start> starts_;
    std::array<AudioSource::OneShot, AudioSource::kMaxPendingOneShots> taken_;
    std::uint32_t device_ = 0;
    bool running_ = false;
    bool folderLoaded_ = false;
    bool audioInitialised_ = false;
};

}  // namespace engine
