/*
 * Resamples voices by linear interpolation and sums them into a stereo buffer, which Finish then
 * scales and clips. Gains works apart from that loop: it turns a source's volume and place into
 * the target gains that a later Mix ramps towards. State between blocks lives in the MixVoice, so
 * a voice must be passed on with the position and used gains the last block left in it.
 */
#include "engine/audio/AudioMix.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Vec3.h"

namespace engine {

namespace {
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSqrt2 = 1.41421356f;
}  // namespace

void AudioMix::Mix(MixVoice* voices, int count, float* out, int frames)
{
    for (int i = 0; i < count; ++i) {
        MixVoice& voice = voices[i];
        if (voice.active && voice.clip && voice.clip->frames() > 0)
            MixVoiceInto(voice, out, frames);
        else if (voice.active && !voice.loop)
            voice.active = false;
    }
}

void AudioMix::MixVoiceInto(MixVoice& voice, float* out, int frames)
{
    const AudioClip& clip = *voice.clip;
    const long length = clip.frames();
    const int channels = clip.channels;
    const float* samples = clip.samples.data();
    if (voice.fresh) {
        voice.usedLeft = voice.left;
        voice.usedRight = voice.right;
        voice.fresh = false;
    }
    // Spread over the block so that a gain change does not click. The step is added before the
    // first frame is written: going from 0 to 1 over 4 frames uses 0.25, 0.5, 0.75 and 1.
    const float stepLeft = (voice.left - voice.usedLeft) / static_cast<float>(frames);
    const float stepRight = (voice.right - voice.usedRight) / static_cast<float>(frames);
    float gainLeft = voice.usedLeft;
    float gainRight = voice.usedRight;
    double position = voice.position;
    const double step = std::max(0.0f, voice.step);
    int frame = 0;
    for (; frame < frames; ++frame) {
        if (position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.active = false;
                break;
            }
            // Keeps the overshoot, so a loop stays in time at any step: in a 100-frame clip, 101.5
            // becomes 1.5.
            position = std::fmod(position, static_cast<double>(length));
        }
        const long index = static_cast<long>(position);
        const float t = static_cast<float>(position - static_cast<double>(index));
        long next = index + 1;
        // The last frame has no successor: a loop blends into frame 0, a one-time clip holds its
        // last sample instead of reading past the end.
        if (next >= length)
            next = voice.loop ? 0 : index;
        float left = 0.0f;
        float right = 0.0f;
        if (channels == 2) {
            left = samples[2 * index] + (samples[2 * next] - samples[2 * index]) * t;
            right = samples[2 * index + 1] + (samples[2 * next + 1] - samples[2 * index + 1]) * t;
        } else {
            left = samples[index] + (samples[next] - samples[index]) * t;
            right = left;
        }
        gainLeft += stepLeft;
        gainRight += stepRight;
        out[2 * frame] += left * gainLeft;
        out[2 * frame + 1] += right * gainRight;
        position += step;
    }
    voice.position = position;
    voice.usedLeft = voice.left;
    voice.usedRight = voice.right;
}

void AudioMix::Finish(float* out, int frames, float master)
{
    const float gain = std::clamp(master, 0.0f, 1.0f);
    // Scaling comes before the clamp, so a sum of 1.6 at master 0.5 gives 0.8 unclipped.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i] * gain, -1.0f, 1.0f);
}

void AudioMix::Gains(float volume, float spatialBlend, const Vector3& position, float minDistance,
                     float maxDistance, const Listener& listener, float& left, float& right)
{
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const float level = std::max(0.0f, volume);
    if (blend <= 0.0f) {
        left = level;
        right = level;
        return;
    }
    const Vector3 offset = position - listener.position;
    const float distance = Vec3::Magnitude(offset);
    const float near = std::max(minDistance, 1e-3f);
    // With minDistance 2, a source 8 away plays at 0.25. The maxDistance test comes after and
    // overrides this, even inside minDistance.
    float fade = distance <= near ? 1.0f : near / distance;
    if (distance >= maxDistance)
        fade = 0.0f;
    // At the listener's own position there is no direction to divide by, so the sound is centred.
    const float pan = distance > 1e-4f ? std::clamp(Vec3::Dot(offset, listener.right) / distance, -1.0f, 1.0f) : 0.0f;
    const float angle = (pan + 1.0f) * kQuarterPi;  // 0 hard left, pi/4 centre, pi/2 hard right
    // The factor of sqrt 2 brings the centre to 1 on both sides; the cap keeps the nearer side
    // from exceeding it. A pan of 0.5 gives about 0.54 left and 1 right.
    const float spatialLeft = std::min(1.0f, kSqrt2 * std::cos(angle)) * fade;
    const float spatialRight = std::min(1.0f, kSqrt2 * std::sin(angle)) * fade;
    left = level * ((1.0f - blend) + blend * spatialLeft);
    right = level * ((1.0f - blend) + blend * spatialRight);
}

}  // namespace engine
