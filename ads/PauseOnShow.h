#pragma once
// On a window that stops the game while it shows (an in-house full-screen placement): enabling it
// pauses all sound and holds the time scale at 0 (engine/time/TimeControl.h: slow motion does not
// undo it); disabling it resumes the sound and lets go, which gives back the speed under the pause.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class PauseOnShow : public engine::Component {
public:
    float currentTimeScale = 1.0f;  // the time scale found by the last pause

    // true: pause sound, remember the time scale and hold time at 0; false: let go of the pause.
    void PauseApp(bool state);

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<PauseOnShow>& type);
};
