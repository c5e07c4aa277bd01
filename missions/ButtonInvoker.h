#pragma once
// Lets a scene event press a button as the player would: the button's click event is invoked.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
template <class T>
class TypeBuilder;
}  // namespace engine

class ButtonInvoker : public engine::Component {
public:
    engine::Ref<engine::Button> Button;

    // Invokes Button's click event (wired calls, then listeners); nothing when Button is empty.
    void OnClickInvokeButtton();

    static void describe(engine::TypeBuilder<ButtonInvoker>& type);
};
