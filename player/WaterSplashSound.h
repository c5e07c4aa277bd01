#pragma once
// A splash when this object's collider enters water (a trigger on a layer of WaterMask) fast
// enough: a one-shot louder the faster it came, on this object's audio source. Wading steps are
// the footsteps' business; this is for landing in or skimming into the lake.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

class WaterSplashSound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> Audio;  // on this object when unset
    std::string SplashClip = "WaterSplash";
    int WaterMask = 0;        // layer mask (bit 1 << layer) of water triggers
    float MinSpeed = 2.0f;    // m/s: slower entries make no splash
    float FullSpeed = 15.0f;  // m/s: entries this fast splash at full volume

    float speed = 0.0f;  // m/s, measured from this object's movement last frame
    long splashes = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<WaterSplashSound>& type);

private:
    engine::Vector3 last_{0.0f};
    bool haveLast_ = false;
};
