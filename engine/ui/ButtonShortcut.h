#pragma once
// A desktop control that presses this object's button: the window's key map names controls
// ("Next", "Skip", "Attack", "Action"; app/KeyMap) and, when one fires, presses the buttons whose
// shortcut names it, as a click at the button's centre would (so only while it shows, takes
// presses and nothing covers it). The key hint the player sees beside the button is a label of
// the scene's own.

#include <string>

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ButtonShortcut : public Component {
public:
    std::string control;  // the key map's name of the control

    static void describe(TypeBuilder<ButtonShortcut>& type);
};

}  // namespace engine
