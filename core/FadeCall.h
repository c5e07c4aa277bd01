#pragma once
// Starts a fade of the scene's fader from a scene event.

#include "core/FadingMode.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class FadeCall : public engine::Component {
public:
    FadingMode Mode = FadingMode::FadeOut;
    float Speed = 1.0f;  // opacity per second
    float wait = 1.0f;   // seconds of game time before the fade moves

    void Fade();

    static void describe(engine::TypeBuilder<FadeCall>& type);
};

}  // namespace Kest
