#pragma once
// The mixing core, free of any device: voices (a clip, a read position, a step and left/right
// gains) are added into an interleaved stereo float buffer. The mixer's device callback calls it;
// tests call it directly and read levels and panning from the buffer. Nothing here allocates.

#include "engine/audio/AudioClip.h"
#include "engine/math/MathTypes.h"

namespace engine {

struct MixVoice {
    const AudioClip* clip = nullptr;  // owned by the mixer's clip cache, outlives the voice
    double position = 0.0;            // read position in clip frames
    float step = 1.0f;                // clip frames per output frame: pitch x clip rate / output rate
    float left = 0.0f;                // target gains; a block ramps from the gains it last used
    float right = 0.0f;
    float usedLeft = 0.0f;            // gains at the end of the last block
    float usedRight = 0.0f;
    bool loop = false;
    bool active = false;  // false once a clip that does not loop has played to its end
    bool fresh = true;    // not mixed yet: the first block starts at the target gains
};

// Where a sound is heard from, and how it fades with distance.
struct Listener {
    Vector3 position{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};  // unit vector to the listener's right
};

class AudioMix {
public:
    // Adds `frames` stereo frames of every active voice into `out` (2 x frames floats, not
    // cleared here), advancing positions; gains ramp linearly over the block to their targets.
    // Voices that reach the end of a clip that does not loop become inactive.
    static void Mix(MixVoice* voices, int count, float* out, int frames);
    // Scales the buffer by `master` and clamps every value to -1..1.
    static void Finish(float* out, int frames, float master);

    // Left/right gains of a source of `volume` at `position`: spatialBlend 0 plays it evenly on
    // both sides at `volume`; 1 fades it as minDistance / distance (full inside minDistance, silent
    // beyond maxDistance) and pans it by its direction from the listener (equal power, both sides
    // at full straight ahead or behind). Values between blend the two.
    static void Gains(float volume, float spatialBlend, const Vector3& position, float minDistance,
                      float maxDistance, const Listener& listener, float& left, float& right);

private:
    static void MixVoiceInto(MixVoice& voice, float* out, int frames);
};

}  // namespace engine
