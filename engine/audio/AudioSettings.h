#pragma once
// Game-wide sound state: the master volume, a volume per group of sources and the global pause.
// The window's mixer reads it every mixed block; game code writes it (the menu's sound toggle,
// pausing while an ad shows, later the options' music and effects sliders).

namespace engine {

// Which group volume a source follows: the music beds, or everything else (effects, ambience,
// the interface's clicks and stings).
enum class AudioGroup { Effects, Music };

struct AudioSettings {
    float volume = 1.0f;         // master volume 0..1, multiplies every source
    float musicVolume = 1.0f;    // 0..1, multiplies the sources of AudioGroup::Music
    float effectsVolume = 1.0f;  // 0..1, multiplies the sources of AudioGroup::Effects
    bool pause = false;          // true: every source holds its place and is silent

    float GroupVolume(AudioGroup group) const { return group == AudioGroup::Music ? musicVolume : effectsVolume; }
};

}  // namespace engine
