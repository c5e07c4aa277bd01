/*
 * Turns the game's AudioSources into mixer voices and feeds the mixed result to an SDL device or
 * to a caller of Render. Each Update gathers sources and decodes clips first, then under the
 * device lock reads back positions, starts or adjusts clip voices, frees dead slots and starts
 * one-shots. A slot and the voice of the same index belong together: the main thread keeps the
 * slot, the callback advances the voice. Voices point into the clip cache, so the cache may be
 * emptied only when no callback can run.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/audio/WavReader.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
constexpr int kDeviceFrames = 1024;  // frames per callback: about 21 ms at 48 kHz
constexpr float kMaxPitch = 4.0f;
}  // namespace

bool AudioMixer::Open(Debug& debug)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debug.LogError(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    audioInitialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the hardware's format, so Render can rely on stereo
    // floats at kSampleRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        debug.LogError(std::string("Audio: the sound device cannot be opened (") + SDL_GetError() +
                       "); the game runs silent");
        // Undoes the successful init above and clears the flag, so a later Close does not quit the
        // subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
        return false;
    }
    running_ = true;
    // SDL opens a device paused; callbacks begin here, when the voices are still the empty ones
    // Close left.
    SDL_PauseAudioDevice(device_, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    debug.Log(std::string("Audio: sound device open (") + (driver ? driver : "unknown") + " driver, " +
              std::to_string(have.freq) + " Hz)");
    return true;
}

void AudioMixer::OpenManual()
{
    Close();
    // With device_ left at 0, Lock and Unlock do nothing.
    running_ = true;
}

void AudioMixer::Close()
{
    // The device goes first: once it is closed the callback no longer runs, and the voices and the
    // clips they point to can be dropped.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
    running_ = false;
    slots_ = {};
    voices_ = {};
    clips_.clear();
    folderLoaded_ = false;
}

AudioMixer::~AudioMixer()
{
    // The callback holds a plain pointer to this object, so the device must be closed before the
    // members are destroyed.
    Close();
}

void AudioMixer::Update(Engine& engine)
{
    if (!running_)
        return;
    if (!folderLoaded_)
        LoadFolder(engine);

    // Without a CameraBrain the listener keeps its defaults: at the origin, with +x to the right.
    Listener listener;
    if (const CameraBrain* brain = engine.FindObjectOfType<CameraBrain>()) {
        listener.position = brain->transform().position();
        listener.right = brain->transform().right();
    }

    // Everything that may read a file happens before the voices are locked. The sources are this
    // frame's: FindObjectsOfType appends, and a pointer kept from an earlier frame may name a
    // source that went with its object or its scene since.
    sources_.clear();
    engine.FindObjectsOfType(sources_);
    sourceClips_.clear();
    starts_.clear();
    for (AudioSource* source : sources_) {
        // Kept index for index with sources_, so the locked loop below can pair them without a
        // lookup.
        sourceClips_.push_back(source->isPlaying() && !source->clip.empty() ? Clip(source->clip, engine) : nullptr);
        CollectOneShots(*source, engine);
    }

    Lock();
    master_ = engine.audio.volume;
    musicVolume_ = engine.audio.musicVolume;
    effectsVolume_ = engine.audio.effectsVolume;
    paused_ = engine.audio.pause;
    // Must precede PlaySource: it frees voices that have ended and stops their sources, which
    // would otherwise still count as playing.
    ReadBack();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& source = *sources_[i];
        if (!source.isActiveAndEnabled())
            continue;
        if (source.isPlaying())
            PlaySource(source, sourceClips_[i], listener);
    }
    // Voices of sources that stopped, were disabled or went away end here.
    for (int i = 0; i < kMaxVoices; ++i) {
        Slot& slot = slots_[i];
        if (!slot.used)
            continue;
        AudioSource* source = slot.source.get();
        // A one-shot survives Stop on its source, but not the source being disabled or destroyed;
        // a clip voice ends in all of these cases.
        const bool keep = source && source->isActiveAndEnabled() && (slot.oneShot || source->isPlaying());
        if (!keep) {
            voices_[i].active = false;
            slot = Slot{};
        } else if (slot.oneShot) {
            SetVoice(voices_[i], *source, slot.volumeScale, listener);
        }
    }
    // One-shots come last, so they can take slots freed just above, and playing clips have had
    // first choice.
    for (const Start& start : starts_)
        StartOneShot(start, listener);
    Unlock();
    // Nothing of this frame's search outlives it: only the slots' Refs carry over.
    sources_.clear();
    starts_.clear();
}

void AudioMixer::Render(float* out, int frames)
{
    if (frames <= 0)
        return;
    // Mix only adds to the buffer, so it must start at zero. While paused it stays zero and no
    // position advances, so sounds resume where they stopped.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    if (paused_)
        return;
    AudioMix::Mix(voices_.data(), kMaxVoices, out, frames);
    AudioMix::Finish(out, frames, master_);
}

int AudioMixer::activeVoices() const
{
    int count = 0;
    for (const Slot& slot : slots_)
        count += slot.used ? 1 : 0;
    return count;
}

void AudioMixer::Callback(void* self, std::uint8_t* stream, int bytes)
{
    // A stereo frame is two 4-byte floats: 8192 bytes make 1024 frames.
    static_cast<AudioMixer*>(self)->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

const AudioClip* AudioMixer::Clip(const std::string& name, Engine& engine)
{
    auto found = clips_.find(name);
    if (found != clips_.end())
        return found->second.get();
    const std::string path = engine.contentRoot + "/sounds/" + name + ".wav";
    auto clip = std::make_unique<AudioClip>();
    std::string error;
    if (!std::filesystem::exists(path)) {
        engine.debug.LogError(path + ": no such sound; it plays silence");
        clip.reset();
    } else if (!WavReader::ReadFile(path, *clip, error)) {
        engine.debug.LogError(path + ": " + error + "; it plays silence");
        clip.reset();
    }
    // A failed clip is stored as null, so its error is logged once and the file is not tried again
    // until Close empties the cache.
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

void AudioMixer::LoadFolder(Engine& engine)
{
    // Set before the scan, so a folder that cannot be opened is not tried again every frame; the
    // error code turns that case into an empty loop instead of an exception.
    folderLoaded_ = true;
    std::error_code failed;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine.contentRoot + "/sounds", failed)) {
        if (entry.path().extension() == ".wav")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the order of loading and of error lines the
    // same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        Clip(name, engine);
}

void AudioMixer::CollectOneShots(AudioSource& source, Engine& engine)
{
    // Taken before the enabled check, so requests made to a disabled source are discarded instead
    // of sounding when it is enabled again.
    const int count = source.TakeOneShots(taken_.data(), static_cast<int>(taken_.size()));
    if (!source.isActiveAndEnabled())
        return;
    for (int i = 0; i < count; ++i) {
        const AudioClip* clip = Clip(taken_[static_cast<std::size_t>(i)].clip, engine);
        if (clip && clip->frames() > 0)
            starts_.push_back(Start{&source, clip, taken_[static_cast<std::size_t>(i)].volumeScale});
    }
}

void AudioMixer::ReadBack()
{
    for (int i = 0; i < kMaxVoices; ++i) {
        Slot& slot = slots_[i];
        MixVoice& voice = voices_[i];
        if (!slot.used)
            continue;
        AudioSource* source = slot.source.get();
        if (slot.oneShot) {
            if (!voice.active)
                slot = Slot{};
            continue;
        }
        // Exact comparison is intended: both sides hold the same stored value unless game code
        // changed time, and then the new value must not be overwritten.
        const bool untouched = source && source->time == slot.writtenTime;
        if (!voice.active) {
            // Played to its end: the source stops, unless it was started again meanwhile.
            if (untouched)
                source->Stop();
            slot = Slot{};
            continue;
        }
        if (untouched) {
            // Frames become seconds of the clip: position 24000 at 48000 Hz gives 0.5. Both copies
            // are updated together, so PlaySource does not take this for a seek.
            source->time = static_cast<float>(voice.position / voice.clip->sampleRate);
            slot.writtenTime = source->time;
        }
    }
}

void AudioMixer::PlaySource(AudioSource& source, const AudioClip* clip, const Listener& listener)
{
    int index = FindSlot(source);
    if (!clip || clip->frames() == 0) {
        // A clip that cannot play is silence: a one-time sound ends at once, a loop stays silent.
        if (index >= 0) {
            voices_[index].active = false;
            slots_[index] = Slot{};
        }
        if (!source.loop)
            source.Stop();
        return;
    }
    // Starts afresh when the source has no voice, its clip changed or its time was set. With 0.5
    // written last and time now 2.0, the voice restarts at 2 seconds.
    const bool restart = index < 0 || voices_[index].clip != clip || source.time != slots_[index].writtenTime;
    if (index < 0)
        index = FreeSlot();
    // With every voice taken the source still counts as playing, so the next Update tries again.
    if (index < 0)
        return;
    Slot& slot = slots_[index];
    MixVoice& voice = voices_[index];
    if (restart) {
        slot = Slot{};
        slot.source = Ref<AudioSource>(&source);
        slot.used = true;
        voice = MixVoice{};
        voice.clip = clip;
        // A time outside the clip is clamped: 1.5 s in a one-second clip at 44100 Hz asks for
        // frame 66150 and gets 44100, the end.
        voice.position = std::clamp(static_cast<double>(source.time) * clip->sampleRate, 0.0,
                                    static_cast<double>(clip->frames()));
        voice.active = true;
        slot.writtenTime = source.time;
    }
    voice.loop = source.loop;
    SetVoice(voice, source, 1.0f, listener);
}

void AudioMixer::StartOneShot(const Start& start, const Listener& listener)
{
    const int index = FreeSlot();
    if (index < 0)
        return;
    Slot& slot = slots_[index];
    slot = Slot{};
    slot.source = Ref<AudioSource>(start.source);
    slot.volumeScale = start.volumeScale;
    slot.used = true;
    slot.oneShot = true;
    MixVoice& voice = voices_[index];
    voice = MixVoice{};
    voice.clip = start.clip;
    voice.active = true;
    SetVoice(voice, *start.source, start.volumeScale, listener);
}

void AudioMixer::SetVoice(MixVoice& voice, const AudioSource& source, float volumeScale, const Listener& listener)
{
    const float group = std::clamp(source.group == AudioGroup::Music ? musicVolume_ : effectsVolume_, 0.0f, 1.0f);
    // The scaled volume is clamped before the group applies: volume 0.8 with scale 2 gives 1.0,
    // and a group at 0.5 makes it 0.5. Mute only zeroes the gains, so the position keeps
    // advancing.
    const float volume = source.mute ? 0.0f : std::clamp(source.volume * volumeScale, 0.0f, 1.0f) * group;
    AudioMix::Gains(volume, source.spatialBlend, source.transform().position(), source.minDistance,
                    source.maxDistance, listener, voice.left, voice.right);
    const float pitch = std::clamp(source.pitch, 0.0f, kMaxPitch);
    // A 44100 Hz clip at pitch 1 steps 0.91875 clip frames per output frame. Negative pitch was
    // clamped to 0, which holds the position.
    voice.step = pitch * static_cast<float>(voice.clip->sampleRate) / static_cast<float>(kSampleRate);
}

int AudioMixer::FindSlot(const AudioSource& source) const
{
    for (int i = 0; i < kMaxVoices; ++i) {
        // One-shots are skipped because a source may have several at once, while it has at most
        // one clip voice.
        if (slots_[i].used && !slots_[i].oneShot && slots_[i].source.get() == &source)
            return i;
    }
    return -1;
}

int AudioMixer::FreeSlot() const
{
    for (int i = 0; i < kMaxVoices; ++i) {
        // Goes by the slot, not by voice.active: an ended voice keeps its slot until ReadBack has
        // handled it.
        if (!slots_[i].used)
            return i;
    }
    return -1;
}

void AudioMixer::Lock()
{
    // While the lock is held SDL does not run the callback, so keep file reads and other slow work
    // outside it.
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
}

void AudioMixer::Unlock()
{
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
