/*
 * Passes a foot's trigger contacts to the StepsManager found on wake, and prepares the audio
 * source that the manager plays the step through.
 */
#include "player/StepTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/registry/TypeBuilder.h"
#include "player/StepsManager.h"

void StepTrigger::Awake()
{
    _StepsManager = GetComponentInParent<StepsManager>();
    engine::AudioSource* audio = GetComponent<engine::AudioSource>();
    if (!audio)
        audio = &gameObject().AddComponent<engine::AudioSource>();
    StepAudio = audio;
    // The enum's number is used directly as the blend, so reordering SoundType would change how
    // steps sound.
    audio->spatialBlend = static_cast<float>(static_cast<int>(m_SoundType));
    if (const StepsManager* manager = _StepsManager.get())
        audio->volume = manager->StepsVolume;
}

void StepTrigger::OnTriggerEnter(engine::Collider&)
{
    if (StepsManager* manager = _StepsManager.get()) {
        // EnterStep reads hastrack to reject a planted foot, so the flag may be set only after the
        // call.
        manager->EnterStep(*this, Wait);
        hastrack = true;
    }
}

void StepTrigger::OnTriggerExit(engine::Collider&)
{
    hastrack = false;
}

void StepTrigger::describe(engine::TypeBuilder<StepTrigger>& type)
{
    type.field("m_SoundType", &StepTrigger::m_SoundType)
        .field("_StepsManager", &StepTrigger::_StepsManager)
        .field("StepAudio", &StepTrigger::StepAudio)
        .field("Wait", &StepTrigger::Wait)
        .field("hastrack", &StepTrigger::hastrack);
}
