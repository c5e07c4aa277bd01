#pragma once
// A button: a press invokes onClick while the button is interactable and active.

#include <string>

#include "engine/event/SceneEvent.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Button : public Component {
public:
    bool interactable = true;
    SceneEvent onClick;

    // What a touch on the button does (the headless script's click, the window's mouse).
    // False when the button is not pressable.
    bool Press();
    Button() { MarkKind(kKindButton); }
    static void describe(TypeBuilder<Button>& type);
};

template <>
struct ComponentKindOf<Button> {
    static constexpr std::uint32_t bit = kKindButton;
};

}  // namespace engine
