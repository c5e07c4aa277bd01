#pragma once
// The window's controls and the keys and gamepad buttons bound to them, in one table. A key or
// button may drive several controls: the arrows move the bird and, on a screen with a focus, the
// focus; Space jumps and shows the dialogue's next sentence. The player's bindings from the options
// (save/GameOptions) replace the first key and the first button of the actions they name.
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
//   Hint         H                    left bumper      the hint's button: shows the level's hint,
//                                                      or closes it (ButtonShortcut "Hint")
//   SkipLevel    K, held 0.5 s        LS press, held   the level's skip (a ButtonShortcut)
//   NavUp ...    arrows               D-pad, left stick  moves the focus of the screen in front
//   Confirm      Enter                A                presses the focused button
//   Cancel       Esc                  B                the screen's back button
//   FreeMouse    Esc                                   frees a captured mouse
//   Pause        Esc                  Start            the pause button (a ButtonShortcut), where
//                                                      no back button takes Esc
// The menu keys (NavUp ... Cancel, FreeMouse, Pause) are fixed; the others are the actions of
// GameOptions, which the player may bind.

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "save/GameOptions.h"

enum class Control {
    Forward, Back, Left, Right, Jump, Run, Fly,
    Next, Skip, Attack, Action, Hint, SkipLevel,
    NavUp, NavDown, NavLeft, NavRight, Confirm, Cancel,
    FreeMouse, Pause,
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
    // The standard table with the player's bindings in place. Where a binding takes a key (or
    // button) that another action of its group also has besides its first, that other action
    // loses it, so that no key does two things at once. The groups are the bird's actions (live
    // in play) and the story's (Next, Skip: live while the bird has no control); the HUD's
    // buttons (Hint, SkipLevel) are live in both, so they share a key with neither.
    static KeyMap WithOptions(const GameOptions::Values& options);
    // Binds `code` (a scancode, or with `pad` a game controller button) to `action` in `options`.
    // An action of the same group whose first key (button) it was takes the one `action` had, so
    // the two trade places. False, changing nothing, for a key no action may have: Esc, F1, F11,
    // the gamepad's Start and Guide.
    static bool Bind(GameOptions& options, GameOptions::Action action, int code, bool pad);

    // Whether `control` is bound to the key or the gamepad button.
    bool HasKey(Control control, SDL_Scancode code) const;
    bool HasPad(Control control, int button) const;
    // The first key and gamepad button of `control`: SDL_SCANCODE_UNKNOWN and -1 when none.
    SDL_Scancode FirstKey(Control control) const;
    int FirstPad(Control control) const;
    // What the HUD and the options screen show for a control: "Space", "Left Shift", "W A S D";
    // "A", "RB", "Left stick". `name` is a control or one of "Move" and "Look". Empty: unknown.
    std::string KeyText(const std::string& name) const;
    std::string PadText(const std::string& name) const;
    static std::string KeyName(SDL_Scancode code);
    static std::string PadName(int button);

    static Control ControlOf(GameOptions::Action action);
    static std::optional<Control> ControlNamed(const std::string& name);
    // The name a ButtonShortcut gives the control ("Next", "Skip", "Attack", "Action", "Hint",
    // "SkipLevel", "Pause");
    // null for the controls that press no on-screen button.
    static const char* ShortcutName(Control control);
    // Real seconds the control is held before it fires (Skip and SkipLevel: 0.5 s, so that they
    // are not pressed by accident); 0 for the others.
    static double HoldSeconds(Control control);
};
