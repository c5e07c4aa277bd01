/*
 * Keeps two states for each key and button: what is fed as events arrive, and what the game frame
 * reads. Fed presses, releases and motion change no query's answer until Latch copies them over
 * and starts collecting afresh. ReleaseAll clears the keys and buttons on both sides at once.
 */
#include "engine/input/DesktopInput.h"

namespace engine {

void DesktopInput::SetKeyHeld(std::string_view key, bool held)
{
    auto it = keys_.find(key);
    if (it == keys_.end()) {
        // A missing entry already reads as up, so a release adds none.
        if (!held)
            return;
        it = keys_.emplace(std::string(key), Switch{}).first;
    }
    Switch& s = it->second;
    // Only a change from up to down counts, so repeated held reports make no second press.
    if (held && !s.held)
        s.pressed = true;
    s.held = held;
}

void DesktopInput::AddMouseMotion(Vector2 pixels)
{
    mouseMotion_ += pixels;
}

void DesktopInput::SetMouseButtonHeld(int button, bool held)
{
    if (button < 0 || button >= kMouseButtons)
        return;
    Switch& s = mouseButtons_[button];
    if (held && !s.held)
        s.pressed = true;
    s.held = held;
}

void DesktopInput::ReleaseAll()
{
    // This also drops presses not yet latched, so a tap no frame has seen is lost.
    for (auto& [name, key] : keys_)
        key = Switch{};
    for (Switch& button : mouseButtons_)
        button = Switch{};
    mouseMotion_ = Vector2(0.0f);
}

bool DesktopInput::GetKey(std::string_view key) const
{
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.heldNow;
}

bool DesktopInput::GetKeyDown(std::string_view key) const
{
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.down;
}

bool DesktopInput::GetMouseButton(int button) const
{
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].heldNow;
}

bool DesktopInput::GetMouseButtonDown(int button) const
{
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].down;
}

bool DesktopInput::AnyDown() const
{
    for (const auto& [name, key] : keys_) {
        if (key.down)
            return true;
    }
    for (const Switch& button : mouseButtons_) {
        if (button.down)
            return true;
    }
    return false;
}

float DesktopInput::GetAxis(std::string_view axis) const
{
    if (axis == "Horizontal")
        return horizontal_;
    if (axis == "Vertical")
        return vertical_;
    return 0.0f;
}

void DesktopInput::Latch()
{
    for (auto& [name, key] : keys_)
        Latch(key);
    for (Switch& button : mouseButtons_)
        Latch(button);
    mouseDelta_ = mouseMotion_;
    mouseMotion_ = Vector2(0.0f);
    // The axes come after the keys are latched, since KeyPair reads this frame's heldNow through
    // GetKey.
    horizontal_ = KeyPair("d", "right", "a", "left");
    vertical_ = KeyPair("w", "up", "s", "down");
}

void DesktopInput::Latch(Switch& s)
{
    s.down = s.pressed;
    // A tap that begins and ends between two latches still reads as held for one frame: held is
    // false but pressed is true; at the next latch both are false.
    s.heldNow = s.held || s.pressed;
    s.pressed = false;
}

float DesktopInput::KeyPair(std::string_view plus, std::string_view plusAlt, std::string_view minus,
                            std::string_view minusAlt) const
{
    const bool up = GetKey(plus) || GetKey(plusAlt);
    const bool down = GetKey(minus) || GetKey(minusAlt);
    // Opposite keys cancel: d with left gives 1 - 1 = 0, while d with right stays 1.
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
}

}  // namespace engine
