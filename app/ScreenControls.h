#pragma once
// What the keyboard and the gamepad do to the buttons on screen, for the input mapping: the focus
// of the screen in front (engine/ui/FocusNavigator) and of the dialog on screen, moved by the
// arrows, the D-pad or the left stick, pressed by Enter or A, with Esc or B pressing the screen's
// back button; and the shortcuts (engine/ui/ButtonShortcut) that press the dialogue's next, the
// cutscene's skip, Attack and Action. Every press is a click at the button's centre through the
// hit test, so a key presses nothing a click could not, and it is recorded as that click.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/WidgetPointer.h"

namespace engine {
class Button;
class ButtonShortcut;
class Engine;
}  // namespace engine

class ScreenControls {
public:
    using Direction = engine::FocusNavigator::Direction;

    // Once per frame, before the presses: finds the screen in front and keeps its focus.
    void Update(engine::Vector2 screen);
    // A dialog is on screen: it takes every key (it is modal).
    bool dialogOpen() const;
    // A screen with a focus is in front.
    bool navigating() const { return navigator_.active(); }
    // Moves the focus (of the dialog, else of the screen in front); the first move after the mouse
    // was used only shows where the focus is.
    void Move(Direction direction, engine::Vector2 screen);
    // Presses the focused button; its path is given back for the recording (empty: no press). With a
    // dialog open it presses nothing: the caller answers FocusedDialogLabel.
    std::string Confirm(engine::Vector2 screen);
    const std::string* FocusedDialogLabel() const { return DialogLabel(dialogFocus_); }
    std::string Cancel(engine::Vector2 screen);
    // Presses the first button whose shortcut is `control`, if a click could press it now.
    std::string PressShortcut(const char* control, engine::Vector2 screen);
    // The mouse was used: the focus is no longer shown.
    void HideFocus() { shown_ = false; }

    // For the painters: the focused widget button while shown, and the focused dialog button.
    const engine::Button* shownFocus() const;
    int dialogFocus() const { return shown_ ? dialogFocus_ : -1; }

    explicit ScreenControls(engine::Engine& engine) : engine_(engine) {}

private:
    std::string Press(engine::Button& button, engine::Vector2 screen);
    // The labels the dialog on screen offers, in order (empty ones are not offered).
    int DialogButtons() const;
    const std::string* DialogLabel(int index) const;

    engine::Engine& engine_;
    engine::FocusNavigator navigator_;
    engine::WidgetPointer pointer_;
    std::vector<engine::ButtonShortcut*> shortcuts_;  // kept to reuse
    int dialogFocus_ = 0;
    bool shown_ = false;
};
