#include "engine/audio/AudioSource.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void AudioSource::Play()
{
    playing_ = true;
}

void AudioSource::Stop()
{
    playing_ = false;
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
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
    type.operation("Play", &AudioSource::Play).operation("Stop", &AudioSource::Stop).operation("SetMute", &AudioSource::SetMute);
}

}  // namespace engine
