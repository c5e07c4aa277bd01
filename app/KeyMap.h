#pragma once
// The window's controls and the keys and gamepad buttons bound to them, in one table, so that a
// later options screen can rebind them in one place. A key or button may drive several controls:
// the arrows move the bird and, on a screen with a focus, the focus; Space jumps and shows the
// dialogue's next sentence.
//
//   control      keyboard             gamepad          what it does
//   Forward ...  W A S D, arrows      left stick       axes "Horizontal" / "Vertical"
//   Jump         Space                A                button "Jump"
//   Run          Shift                B                button "Run" (a toggle)
//   Fly          E                    Y                key "E" (flight on and off)
//   Next         Enter, Space         A                the dialogue's next (a ButtonShortcut)
//   Skip         Tab, held 0.5 s      Back, held       the cutscene's skip (a ButtonShortcut)
//   Attack       F (left click while  X                the strike button (a ButtonShortcut)
//                the mouse is captured)
//   Action       Q                    right bumper     the action button (a ButtonShortcut)
//   NavUp ...    arrows               D-pad, left stick  moves the focus of the screen in front
//   Confirm      Enter                A                presses the focused button
//   Cancel       Esc                  B                the screen's back button
//   FreeMouse    Esc                                   frees a captured mouse
// Esc is otherwise left free (for a pause menu to come).

#include <SDL.h>

#include <array>
#include <vector>

enum class Control {
    Forward, Back, Left, Right, Jump, Run, Fly,
    Next, Skip, Attack, Action,
    NavUp, NavDown, NavLeft, NavRight, Confirm, Cancel,
    FreeMouse,
    Count
};

struct KeyBinding {
    Control control;
    std::array<SDL_Scancode, 3> keys;  // SDL_SCANCODE_UNKNOWN: none
    std::array<int, 2> pads;           // SDL_GameControllerButton values; -1: none
};

class KeyMap {
public:
    static constexpr int kControls = static_cast<int>(Control::Count);

    std::vector<KeyBinding> bindings;

    static const KeyMap& Default();
    // Whether `control` is bound to the key or the gamepad button.
    bool HasKey(Control control, SDL_Scancode code) const;
    bool HasPad(Control control, int button) const;
    // The name a ButtonShortcut gives the control ("Next", "Skip", "Attack", "Action"); null for
    // the controls that press no on-screen button.
    static const char* ShortcutName(Control control);
    // Real seconds the control is held before it fires (Skip: 0.5 s, so it is not pressed by
    // accident); 0 for the others.
    static double HoldSeconds(Control control);
};
