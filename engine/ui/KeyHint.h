#pragma once
// A label naming the key or gamepad button of a control. The window writes its Text from the key
// map (app/InputMapper): the bindings the player chose, for the device used last (keyboard or
// gamepad), or for the one `device` names (the options screen shows both). Headless nothing
// writes it and the label keeps the scene's text.

#include <string>
#include <utility>

#include "engine/registry/FieldCodec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class KeyHint : public Component {
public:
    enum class Device { Last, Keyboard, Gamepad };

    std::string control;  // a control of the key map ("Jump", "Attack", "Pause"), or "Move", "Look"
    Device device = Device::Last;
    std::string format = "{}";  // the label's text, with {} standing for the key's name ("hold {}")

    static void describe(TypeBuilder<KeyHint>& type);
};

template <>
struct EnumNames<KeyHint::Device> {
    static constexpr std::pair<const char*, KeyHint::Device> values[] = {
        {"Last", KeyHint::Device::Last},
        {"Keyboard", KeyHint::Device::Keyboard},
        {"Gamepad", KeyHint::Device::Gamepad},
    };
};

}  // namespace engine
