#pragma once
// One pointer's presses on the widgets (the mouse, or a script's click): a button is pressed when
// the pointer goes down on it and comes up on it again, both found by WidgetHitTest, as a click or
// a tap does. Going down on a widget that is no pressable button, or coming up elsewhere, presses
// nothing. Down reports whether a widget took the pointer, so that the caller sends the others to
// the world.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"

namespace engine {

class Engine;

class WidgetPointer {
public:
    // The pointer went down at `point` (window pixels of a `screenSize` window). False when no
    // widget is there: the press belongs to the world.
    bool Down(const Engine& engine, Vector2 point, Vector2 screenSize);
    // The pointer came up at `point`: presses the button it went down on if it is still on it and
    // the button takes the press; returns that button, else null.
    Button* Up(const Engine& engine, Vector2 point, Vector2 screenSize);
    // Forgets a press in progress (the window lost focus, say).
    void Cancel() { pressed_ = nullptr; }
    // The button the pointer went down on and has not come up from yet; null when none.
    const Button* held() const { return pressed_.get(); }

private:
    Ref<Button> pressed_;
};

}  // namespace engine
