/*
 * Holds a source's play state and a ring of one-shot requests, without producing sound itself.
 * Play, Stop and PlayOneShot only record what is wanted; the mixer later reads the state and
 * drains the ring through TakeOneShots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/registry/TypeBuilder.h"

namespace engine {

void AudioSource::Play()
{
    time = 0.0f;
    playing_ = true;
}

void AudioSource::Stop()
{
    playing_ = false;
}

void AudioSource::PlayOneShot(const std::string& oneShot, float volumeScale)
{
    // The running count modulo the ring size picks the entry, so a full ring overwrites its oldest
    // request.
    OneShot& slot = oneShots_[static_cast<std::size_t>(oneShotsStarted_ % kMaxPendingOneShots)];
    slot.clip = oneShot;
    slot.volumeScale = volumeScale;
    ++oneShotsStarted_;
    pendingOneShots_ = std::min(pendingOneShots_ + 1, kMaxPendingOneShots);
}

int AudioSource::TakeOneShots(OneShot* out, int capacity)
{
    const int n = std::min(std::max(capacity, 0), pendingOneShots_);
    // In a ring of 4, six starts with four pending give first = 2, so entries 2, 3, 0, 1 come out
    // oldest first.
    const long first = oneShotsStarted_ - pendingOneShots_;
    for (int i = 0; i < n; ++i)
        out[i] = oneShots_[static_cast<std::size_t>((first + i) % kMaxPendingOneShots)];
    // Requests beyond the capacity are dropped too.
    pendingOneShots_ = 0;
    return n;
}

const AudioSource::OneShot& AudioSource::lastOneShot() const
{
    static const OneShot none;
    if (oneShotsStarted_ == 0)
        return none;
    // Taking requests leaves the entries in place, so this still works after the mixer has drained
    // them.
    return oneShots_[static_cast<std::size_t>((oneShotsStarted_ - 1) % kMaxPendingOneShots)];
}

void AudioSource::Awake()
{
    if (playOnAwake && !clip.empty())
        Play();
}

void AudioSource::describe(TypeBuilder<AudioSource>& type)
{
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("group", &AudioSource::group)
        .field("playOnAwake", &AudioSource::playOnAwake);
    type.operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("SetMute", &AudioSource::SetMute)
        .operation("PlayOneShot", static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot));
}

}  // namespace engine
