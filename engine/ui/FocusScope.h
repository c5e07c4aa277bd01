#pragma once
// A screen whose buttons the keyboard and the gamepad move a focus between (a menu, a result panel,
// an ad's window): the arrows, the D-pad or the left stick move it to the nearest button that way,
// Enter or A presses it, Esc or B presses `backButton`. Of the scopes on screen, the one drawn on
// top that has a button a click could reach is in front (engine/ui/FocusNavigator).

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace engine {

template <class T>
class TypeBuilder;

class FocusScope : public Component {
public:
    Ref<Button> firstSelected;  // where the focus starts; else the first reachable button below
    Ref<Button> backButton;     // what "back" presses; none: back does nothing here

    static void describe(TypeBuilder<FocusScope>& type);
};

}  // namespace engine
