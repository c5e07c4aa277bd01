#pragma once
// Turns a music source down while a conversation is on screen and back up after it: the volume
// eases to DuckedShare of the source's own volume (as it was when this started) while the dialogue
// manager is conversing, and back to the full volume otherwise, over FadeSeconds of real time (slow
// motion and a paused game do not hold the fade).

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace engine

class DialogueDucking : public engine::Component {
public:
    engine::Ref<engine::AudioSource> Music;  // the source turned down; empty: the one on this object
    float DuckedShare = 0.4f;                // 0..1 of the full volume while a conversation runs
    float FadeSeconds = 0.6f;                // real time from full to ducked, and back

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<DialogueDucking>& type);

private:
    float full_ = 1.0f;  // the source's volume at start
};
