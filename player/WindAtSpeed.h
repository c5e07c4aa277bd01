#pragma once
// The rush of air around a moving bird: a looping wind sound on this object whose volume and pitch
// follow the object's speed, silent at rest and up to MaxVolume at FullSpeed. The audio source's
// clip and loop are set in the scene; this only plays it and turns its volume and pitch.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace engine

class WindAtSpeed : public engine::Component {
public:
    engine::Ref<engine::AudioSource> Wind;  // on this object when unset
    float SilentSpeed = 4.0f;   // m/s at or below which the wind is silent
    float FullSpeed = 45.0f;    // m/s at which it reaches MaxVolume
    float MaxVolume = 0.7f;     // 0..1
    float MinPitch = 0.8f;
    float MaxPitch = 1.35f;
    float Smoothing = 3.0f;     // 1/s: how fast the sound follows a change of speed

    float speed = 0.0f;  // m/s, smoothed, measured from this object's movement

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<WindAtSpeed>& type);

private:
    engine::Vector3 last_{0.0f};
    bool haveLast_ = false;
};
