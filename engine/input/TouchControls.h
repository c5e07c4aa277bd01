#pragma once
// The touch-controls layer: named axes (raw and smoothed), named buttons and keys. A front-end
// (the headless script, later the window's keyboard, mouse and gamepad) feeds it between frames;
// Latch() at the start of each frame fixes what the frame sees.
//
// Axis values are in [-1, 1] for sticks; look axes ("Mouse X", "Mouse Y") carry the look delta.
// GetAxisRaw is the fed value; GetAxis moves toward it by `sensitivity` units per real second.

#include <map>
#include <string>
#include <string_view>

namespace engine {

class TouchControls {
public:
    // Front-end side.
    void SetAxis(std::string_view name, float value);
    void PressButton(std::string_view name);   // down for one frame
    void SetButtonHeld(std::string_view name, bool held);
    void PressKey(std::string_view name);      // down for one frame
    void SetKeyHeld(std::string_view name, bool held);
    void SetSensitivity(std::string_view axis, float unitsPerSecond);
    // A pointer went down (a script's click or answer): no control of its own, but it counts for
    // AnyDown in the next frame, as a mouse button counts for the desktop's.
    void PressPointer() { pointerPressed_ = true; }

    // Frame side.
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    // Any button, key or pointer went down this frame (a gamepad button, a script's press, key or
    // click line).
    bool AnyDown() const;

    // Start of a frame: the frame's axes and the buttons and keys that went down since the last one.
    void Latch(float unscaledDeltaTime);

    TouchControls();

private:
    struct Axis {
        float fed = 0.0f;
        float raw = 0.0f;
        float smoothed = 0.0f;
        float sensitivity = 3.0f;
    };
    struct Switch {
        bool held = false;      // fed: held down by the front-end
        bool pressed = false;   // fed: went down since the last latch
        bool down = false;      // this frame: went down
        bool heldNow = false;   // this frame: is down
    };

    Axis& AxisNamed(std::string_view name);
    static Switch& SwitchNamed(std::map<std::string, Switch, std::less<>>& map, std::string_view name);
    static const Switch* FindSwitch(const std::map<std::string, Switch, std::less<>>& map, std::string_view name);

    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, Switch, std::less<>> buttons_;
    std::map<std::string, Switch, std::less<>> keys_;
    bool pointerPressed_ = false;  // fed: since the last latch
    bool pointerDown_ = false;     // this frame
};

}  // namespace engine
