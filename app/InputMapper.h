#pragma once
// Turns the window's SDL events into the game's input, by the key map (app/KeyMap: the bindings
// table, README "Controls in the window"):
//
//   moves, Jump, Run, Fly            the touch controls' axes "Horizontal" / "Vertical", buttons
//                                    "Jump" and "Run" and key "E"
//   mouse motion (captured), right stick    look axes "Mouse X" / "Mouse Y": up looks (and flies)
//                                    up, unless the options invert the look; scaled by the
//                                    options' mouse and stick sensitivity
//   Next, Skip (held), Attack, Action, Hint, SkipLevel (held)    press the on-screen button
//                                    with that ButtonShortcut; Attack with none on screen is the
//                                    aimed touch (WorldPointer::TouchAimed)
//   arrows / D-pad / left stick, Enter / A, Esc / B    the focus of the screen in front or of the
//                                    dialog on screen (app/ScreenControls)
//   Esc                              frees the mouse; a click in the world captures it again
//   Esc / Start                      the pause button (ButtonShortcut "Pause"), where no back
//                                    button takes Esc; a mouse freed by the pause is captured
//                                    again when the game goes on
//   left click                       presses the button it goes down and comes up on, found by
//                                    the widget hit test (engine/ui/WidgetPointer); where no
//                                    widget is, the camera's ray (WorldPointer) touches the object
//                                    it hits (OnMouseDown) and the mouse is captured. Captured, a
//                                    click is Attack while the strike button shows, else the
//                                    aimed touch
//   any other key or button down     when it applied nothing the touch controls see, a key named
//                                    after it ("Key Enter", "Gamepad X", "Mouse"), read by no
//                                    control: the splash's "any key" counts it
//   window focus lost / gained       the engine's focus events
//
// The bindings are the player's (save/GameOptions, read again whenever they change); while the
// options screen waits for a key (GameOptions::capturing), the next key or gamepad button pressed
// is bound instead of used, and Esc or Start cancels. The device used last (keyboard and mouse,
// gamepad, touch) goes to Engine::desktop for the HUD, and the key hints (app/KeyHints) follow it.
//
// While the bird has no control (cutscenes, dialogue, result panels: the game manager's switch
// is off) the mouse is free; it is captured again when control comes back, unless Esc freed it.
//
// Every key and mouse event also feeds Engine::desktop, raw. While a component reads the desktop
// directly (DesktopInput::directReaders, the fly-through camera) keyboard and mouse feed only it.
//
// Touch-control changes are made once per game frame, in BeforeFrame, as input-script actions (the
// headless runner's own vocabulary), on-screen presses as clicks and world touches as touches of
// their object at the point the ray met, so a recording of them (Record) replays headless to the
// same placements and the same taps.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Gamepads.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/KeyHints.h"
#include "app/KeyMap.h"
#include "app/ScreenControls.h"
#include "app/ScriptActions.h"
#include "app/WorldPointer.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/WidgetPointer.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

namespace Kest {
class GameManager;
}

class InputMapper {
public:
    float mouseLookPerPixel = 0.05f;  // look axis units per pixel of mouse motion in one frame
    float stickDeadZone = 0.2f;       // of a stick's travel; beyond it the value is rescaled to 0..1

    // Every SDL event the window polls.
    void Handle(const SDL_Event& event);
    // Once per game frame, before Engine::Frame: latches the desktop input and applies this
    // frame's touch-control changes, on-screen presses, world clicks and focus changes.
    void BeforeFrame();
    // Presses the button labelled `label` of the dialog on screen (a click the window's dialog
    // painter saw), as the input script's "answer" does, and records it.
    void AnswerDialog(const std::string& label);
    // An input script's line (the window's --script), applied as the headless runner applies it and
    // recorded like the player's own input. Before BeforeFrame.
    void ApplyScript(const ScriptAction& action);
    bool wantsQuit() const { return quit_; }
    // The window keeps the mouse in relative mode (hidden, confined) while this is true.
    bool mouseCaptured() const { return captured_; }
    // Window size in the units of mouse coordinates; 1280 x 720 until a window event says else.
    void SetWindowSize(engine::Vector2 size) { windowSize_ = size; }
    // For the painters: the focused button while the keyboard or gamepad is in use (else null),
    // and the focused button of the dialog on screen.
    const engine::Button* shownFocus() const { return screen_.shownFocus(); }
    int dialogFocus() const { return screen_.dialogFocus(); }

    // Records every applied action to `path` from the next frame on (see InputRecorder); false
    // with a message when the file cannot be written. StopRecording, or the mapper's end, closes
    // it after the last frame run, so the mapper must go before the engine it was given.
    bool Record(const std::string& path, std::string_view scene, std::uint64_t seed, std::string& error);
    void StopRecording();

    explicit InputMapper(engine::Engine& engine);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

private:
    // A control fed by the keyboard and the gamepad together.
    struct Switch {
        bool key = false;
        bool pad = false;
        bool keyWentDown = false;  // since the last frame
        bool padWentDown = false;
        // `keys` false while a component reads the keyboard directly.
        bool held(bool keys) const { return pad || (keys && key); }
        bool wentDown(bool keys) const { return padWentDown || (keys && keyWentDown); }
    };
    // What the touch controls were last given, to send only changes.
    struct Applied {
        float horizontal = 0.0f;
        float vertical = 0.0f;
        float lookX = 0.0f;
        float lookY = 0.0f;
        bool jump = false;
        bool run = false;
    };
    // A left button going down or up, queued until the next frame.
    struct PointerEvent {
        bool down = false;
        bool captured = false;  // the mouse was captured: the click aims at the middle of the view
        engine::Vector2 point{0.0f};
    };

    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void HandleWindow(const SDL_WindowEvent& window);
    void HandleController(const SDL_Event& event);
    void SetPadButton(int button, bool down);
    // A key or button pressed while the options screen waits for one: bound (or, for Esc and
    // Start, the wait cancelled). False when no wait is on.
    bool Capture(int code, bool pad);
    void UseDevice(engine::DesktopInput::Device device);
    static void SetSwitch(bool& source, bool& wentDown, bool down);
    void LoseFocus();
    void ReleasePads();
    Switch& control(Control c) { return controls_[static_cast<std::size_t>(c)]; }

    void FollowOptions();
    void FollowControl();
    void ApplyControls();
    void ApplyButton(const char* name, Control c, bool keys, bool& applied);
    void ApplyPointer();
    void ApplyScreenControls(bool keys);
    void ApplyHold(Control c, bool keys);
    // The first key or button that went down since the last frame, and the frame's end for it.
    void NoteWentDown(const std::string& name);
    void ApplyAnyPress();
    void RecordClick(const std::string& path);
    // A touch in the world, as the script's touch of its object at the point it met.
    void RecordTouch(const WorldPointer::Hit& touched);
    // An on-screen press or a world touch was made this frame.
    void Pressed();
    void Apply(const ScriptAction& action);
    void ApplyAxis(const char* name, float value, float& applied);
    float StickValue(std::int16_t raw) const;
    // The direction the left stick was pushed past half way into since the last frame, or -1.
    int StickNavigation();

    engine::Engine& engine_;
    KeyMap keyMap_ = KeyMap::Default();
    int optionsRevision_ = -1;  // the GameOptions revision the key map and look were built from
    KeyHints hints_;
    ScriptActions actions_;
    ScreenControls screen_;
    std::unique_ptr<InputRecorder> recorder_;
    Gamepads pads_;

    std::array<Switch, KeyMap::kControls> controls_{};
    engine::Vector2 leftStick_{0.0f};    // -1..1, SDL's y grows downward
    engine::Vector2 rightStick_{0.0f};
    engine::Vector2 mouseMotion_{0.0f};  // pixels while captured, since the last frame
    int stickDirection_ = -1;            // the direction the left stick is held in for the focus
    std::array<int, KeyMap::kControls> holdFrames_{};  // game frames each held control has been held
    Applied applied_;

    std::array<PointerEvent, 16> pointerEvents_{};
    int pointerCount_ = 0;
    engine::WidgetPointer pointer_;
    WorldPointer::Scratch aimScratch_;  // the aimed touch's search, kept to reuse
    int pendingFocus_ = -1;  // -1 none, 0 lost, 1 gained
    bool captured_ = false;
    bool recapture_ = false;         // captured when control was taken: capture again when it comes back
    bool escapedCapture_ = false;    // Esc freed a captured mouse since the last frame
    bool birdHasControl_ = true;     // the game manager's switch, as last read (true without one)
    bool confineRequested_ = false;  // the desktop's confine-and-hide request, as last seen
    bool quit_ = false;
    std::string wentDown_;       // the name of the first key or button down since the last frame
    bool pressApplied_ = false;  // this frame applied (or recorded) a press, key, click or answer
    bool invertLook_ = false;
    float mouseSensitivity_ = 1.0f;  // the options' factors on the look speed
    float stickSensitivity_ = 1.0f;
    engine::Ref<Kest::GameManager> gameManager_;
    long gameManagerSearchAt_ = -1;          // the frame the game manager was last looked for
    static constexpr long kSearchFrames = 30;
    engine::Vector2 windowSize_{1280.0f, 720.0f};
    ScriptAction action_;  // reused, so that applying a change allocates nothing
};
