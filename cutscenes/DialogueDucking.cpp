/*
 * Moves the music volume each frame towards a full or ducked level, both derived from the volume
 * captured once in Start.
 */
#include "cutscenes/DialogueDucking.h"

#include <algorithm>

#include "cutscenes/DialogueManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"

void DialogueDucking::Start()
{
    if (!Music)
        Music = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = Music.get())
        full_ = source->volume;
}

void DialogueDucking::Update()
{
    engine::AudioSource* source = Music.get();
    if (!source)
        return;
    const Kest::DialogueManager* dialogues = Kest::DialogueManager::Instance(engine());
    const bool talking = dialogues && dialogues->isDialoging;
    const float target = talking ? full_ * std::clamp(DuckedShare, 0.0f, 1.0f) : full_;
    // The rate would cross the whole volume in FadeSeconds: with full_ 1, share 0.4 and 0.6 s, the
    // 0.6 drop takes 0.36 s. A zero or negative FadeSeconds gives a rate so large that the change
    // is practically immediate.
    const float rate = FadeSeconds > 0.0f ? full_ / FadeSeconds : 1e9f;
    source->volume = engine::Mathf::MoveTowards(source->volume, target, rate * engine().time.unscaledDeltaTime);
}

void DialogueDucking::describe(engine::TypeBuilder<DialogueDucking>& type)
{
    type.field("Music", &DialogueDucking::Music)
        .field("DuckedShare", &DialogueDucking::DuckedShare)
        .field("FadeSeconds", &DialogueDucking::FadeSeconds);
}
