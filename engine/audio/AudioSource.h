#pragma once
// State of a sound emitter; the windowed front-end plays it, the headless runner does not.

#include <string>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    std::string clip;        // sound asset name
    float volume = 1.0f;     // 0..1
    float spatialBlend = 0;  // 0 = 2D, 1 = fully 3D
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void SetMute(bool value) { mute = value; }

    void Awake() override;
    static void describe(TypeBuilder<AudioSource>& type);

private:
    bool playing_ = false;
};

}  // namespace engine
