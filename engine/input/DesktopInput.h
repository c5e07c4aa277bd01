#pragma once
// The desktop's keyboard and mouse as they are, for tools that read them directly instead of the
// touch-controls layer (the fly-through camera). The window feeds it between frames and latches it
// once before each game frame (app/InputMapper); headless nothing feeds it and every key reads up.
//
// Keys go by the engine's key names: lower-case SDL key names ("w", "e", "space", "left shift",
// "left ctrl", "left alt", "up", "escape"). Mouse buttons: 0 left, 1 right, 2 middle.
//
// Components also ask things of the cursor here: `cursorConfined` (kept inside the window) and
// `cursorHidden`. The window honours a request while it is made; the player can still free the
// mouse with Esc and take it back with a click.

#include <map>
#include <string>
#include <string_view>

#include "engine/math/MathTypes.h"

namespace engine {

class DesktopInput {
public:
    static constexpr int kMouseButtons = 3;

    // The kind of device the player used last: the window sets it from its events (headless it
    // stays Keyboard). The HUD shows its touch controls after touch input, key or button hints
    // otherwise.
    enum class Device { Keyboard, Gamepad, Touch };
    Device lastDevice = Device::Keyboard;

    // Requests of components, read by the window.
    bool cursorConfined = false;
    bool cursorHidden = false;
    // Set by a screen that wants the pointer while it shows (the pause menu): the window frees a
    // captured mouse meanwhile and captures it again when the request ends.
    bool cursorWanted = false;
    // Set by a component that drives itself from the raw keyboard and mouse (the fly-through camera)
    // while it is enabled: the window then keeps keyboard and mouse away from the touch controls,
    // so the player's bird stands still. A count, so two such components do not undo each other.
    int directReaders = 0;

    // Front-end side.
    void SetKeyHeld(std::string_view key, bool held);
    void AddMouseMotion(Vector2 pixels);          // x right, y down, window pixels
    void SetMouseButtonHeld(int button, bool held);
    // Everything up and still, e.g. when the window loses focus.
    void ReleaseAll();

    // Frame side.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;  // went down since the last frame
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    // Any key or mouse button went down since the last frame ("press any key").
    bool AnyDown() const;
    Vector2 mouseDelta() const { return mouseDelta_; }  // pixels moved since the last frame
    // Movement axes from the keys: "Horizontal" = d/right - a/left, "Vertical" = w/up - s/down;
    // -1, 0 or 1, not smoothed. Any other name reads 0.
    float GetAxis(std::string_view axis) const;

    // Before each game frame: fixes what the frame sees.
    void Latch();

private:
    struct Switch {
        bool held = false;     // fed
        bool pressed = false;  // fed: went down since the last latch
        bool down = false;     // this frame: went down
        bool heldNow = false;  // this frame: is down
    };

    static void Latch(Switch& s);
    float KeyPair(std::string_view plus, std::string_view plusAlt, std::string_view minus,
                  std::string_view minusAlt) const;

    std::map<std::string, Switch, std::less<>> keys_;
    Switch mouseButtons_[kMouseButtons];
    Vector2 mouseMotion_{0.0f};  // fed since the last latch
    Vector2 mouseDelta_{0.0f};   // this frame
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

}  // namespace engine
