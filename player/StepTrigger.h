#pragma once
// One foot of a walking character: a small trigger volume on the foot that reports its contacts to
// the StepsManager above it. No filtering happens here; the manager's layer masks decide what a
// contact produces. A foot that stays planted steps once: hastrack is set by its first contact and
// cleared when a collider leaves the volume.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "player/SoundType.h"

namespace engine {
class AudioSource;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

class StepsManager;

class StepTrigger : public engine::Component {
public:
    SoundType m_SoundType = SoundType::TwoDimensionSound;  // spatialisation of the foot's sound
    engine::Ref<StepsManager> _StepsManager;   // on this object or its nearest parent; found on wake
    engine::Ref<engine::AudioSource> StepAudio;  // the foot's own audio source; added on wake when missing
    float Wait = 0.2f;                         // seconds: the lock-out period a step of this foot asks for
    bool hastrack = false;                     // in contact and already stepped

    bool HasTrack() const { return hastrack; }
    void SetHasTrack(bool value) { hastrack = value; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<StepTrigger>& type);
};
