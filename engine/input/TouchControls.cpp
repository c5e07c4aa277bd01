/*
 * Splits input into what has been fed and what the current frame sees. Setters write the fed side
 * of an entry, creating it on first use; Latch copies the fed side to the frame side, and the
 * getters read only the latter. Input fed after a Latch therefore stays invisible until the next
 * one, and answers stay the same all through a frame. Asking for a name nobody has fed gives zero
 * or false and creates nothing.
 */
#include "engine/input/TouchControls.h"

#include <initializer_list>

#include "engine/math/Mathf.h"

namespace engine {

TouchControls::TouchControls()
{
    // The look area answers quickly; sticks ease in.
    SetSensitivity("Mouse X", 20.0f);
    // At 20 units per second an axis gets from 0 to 1 in 0.05 s; at the default of 3 it takes a
    // third of a second.
    SetSensitivity("Mouse Y", 20.0f);
}

void TouchControls::SetAxis(std::string_view name, float value)
{
    AxisNamed(name).fed = value;
}

void TouchControls::PressButton(std::string_view name)
{
    SwitchNamed(buttons_, name).pressed = true;
}

void TouchControls::SetButtonHeld(std::string_view name, bool held)
{
    Switch& button = SwitchNamed(buttons_, name);
    // Only the change from up to held counts as a press, so feeding true every frame gives one
    // down. A release before the next Latch leaves `pressed` set, so a quick tap is not lost.
    if (held && !button.held)
        button.pressed = true;
    button.held = held;
}

void TouchControls::PressKey(std::string_view name)
{
    SwitchNamed(keys_, name).pressed = true;
}

void TouchControls::SetKeyHeld(std::string_view name, bool held)
{
    Switch& key = SwitchNamed(keys_, name);
    if (held && !key.held)
        key.pressed = true;
    key.held = held;
}

void TouchControls::SetSensitivity(std::string_view axis, float unitsPerSecond)
{
    AxisNamed(axis).sensitivity = unitsPerSecond;
}

float TouchControls::GetAxisRaw(std::string_view name) const
{
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.raw;
}

float TouchControls::GetAxis(std::string_view name) const
{
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.smoothed;
}

bool TouchControls::GetButton(std::string_view name) const
{
    const Switch* button = FindSwitch(buttons_, name);
    return button && button->heldNow;
}

bool TouchControls::GetButtonDown(std::string_view name) const
{
    const Switch* button = FindSwitch(buttons_, name);
    return button && button->down;
}

bool TouchControls::GetKey(std::string_view name) const
{
    const Switch* key = FindSwitch(keys_, name);
    return key && key->heldNow;
}

bool TouchControls::GetKeyDown(std::string_view name) const
{
    const Switch* key = FindSwitch(keys_, name);
    return key && key->down;
}

bool TouchControls::AnyDown() const
{
    if (pointerDown_)
        return true;
    for (const auto* map : {&buttons_, &keys_}) {
        for (const auto& [name, control] : *map) {
            if (control.down)
                return true;
        }
    }
    return false;
}

void TouchControls::Latch(float unscaledDeltaTime)
{
    for (auto& [name, axis] : axes_) {
        axis.raw = axis.fed;
        // Reversing direction snaps through zero, as a released stick does.
        if (axis.raw * axis.smoothed < 0.0f)
            axis.smoothed = 0.0f;
        // With smoothed 0.5, raw -1, sensitivity 3 and a step of 0.1 s, the snap gives 0 and this
        // move gives -0.3.
        axis.smoothed = Mathf::MoveTowards(axis.smoothed, axis.raw, axis.sensitivity * unscaledDeltaTime);
    }
    for (auto* map : {&buttons_, &keys_}) {
        for (auto& [name, s] : *map) {
            s.down = s.pressed;
            // A press without a hold still reads as held for this one frame, so a control that is
            // down is also held.
            s.heldNow = s.held || s.pressed;
            // Clearing the press ends `down` at the next Latch, while `heldNow` goes on following
            // `held`.
            s.pressed = false;
        }
    }
    pointerDown_ = pointerPressed_;
    pointerPressed_ = false;
}

TouchControls::Axis& TouchControls::AxisNamed(std::string_view name)
{
    // The transparent comparator std::less<> lets the lookup take a string_view; a std::string is
    // built only for a new entry.
    auto it = axes_.find(name);
    if (it == axes_.end())
        it = axes_.emplace(std::string(name), Axis{}).first;
    return it->second;
}

TouchControls::Switch& TouchControls::SwitchNamed(std::map<std::string, Switch, std::less<>>& map,
                                                  std::string_view name)
{
    auto it = map.find(name);
    if (it == map.end())
        it = map.emplace(std::string(name), Switch{}).first;
    return it->second;
}

const TouchControls::Switch* TouchControls::FindSwitch(const std::map<std::string, Switch, std::less<>>& map,
                                                      std::string_view name)
{
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace engine
