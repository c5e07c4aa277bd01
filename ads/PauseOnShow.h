#pragma once
// On a window that stops the game while it shows (an in-house full-screen placement): enabling it
// pauses all sound and sets the time scale to 0; disabling it resumes the sound and puts back the
// time scale it found.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class PauseOnShow : public engine::Component {
public:
    float currentTimeScale = 1.0f;  // the time scale found by the last pause

    // true: pause sound, remember the time scale and stop time; false: restore the time scale.
    void PauseApp(bool state);

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<PauseOnShow>& type);
};
