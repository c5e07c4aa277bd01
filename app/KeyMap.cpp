#include "app/KeyMap.h"

#include <algorithm>

namespace {

constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;

KeyMap MakeDefault()
{
    KeyMap map;
    map.bindings = {
        {Control::Forward, {SDL_SCANCODE_W, SDL_SCANCODE_UP, kNone}, {-1, -1}},
        {Control::Back, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN, kNone}, {-1, -1}},
        {Control::Left, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, kNone}, {-1, -1}},
        {Control::Right, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, kNone}, {-1, -1}},
        {Control::Jump, {SDL_SCANCODE_SPACE, kNone, kNone}, {SDL_CONTROLLER_BUTTON_A, -1}},
        {Control::Run, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, kNone}, {SDL_CONTROLLER_BUTTON_B, -1}},
        {Control::Fly, {SDL_SCANCODE_E, kNone, kNone}, {SDL_CONTROLLER_BUTTON_Y, -1}},
        {Control::Next, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A, -1}},
        {Control::Skip, {SDL_SCANCODE_TAB, kNone, kNone}, {SDL_CONTROLLER_BUTTON_BACK, -1}},
        {Control::Attack, {SDL_SCANCODE_F, kNone, kNone}, {SDL_CONTROLLER_BUTTON_X, -1}},
        {Control::Action, {SDL_SCANCODE_Q, kNone, kNone}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1}},
        {Control::NavUp, {SDL_SCANCODE_UP, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_UP, -1}},
        {Control::NavDown, {SDL_SCANCODE_DOWN, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1}},
        {Control::NavLeft, {SDL_SCANCODE_LEFT, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1}},
        {Control::NavRight, {SDL_SCANCODE_RIGHT, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1}},
        {Control::Confirm, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, kNone}, {SDL_CONTROLLER_BUTTON_A, -1}},
        {Control::Cancel, {SDL_SCANCODE_ESCAPE, kNone, kNone}, {SDL_CONTROLLER_BUTTON_B, -1}},
        {Control::FreeMouse, {SDL_SCANCODE_ESCAPE, kNone, kNone}, {-1, -1}},
    };
    return map;
}

}  // namespace

const KeyMap& KeyMap::Default()
{
    static const KeyMap map = MakeDefault();
    return map;
}

bool KeyMap::HasKey(Control control, SDL_Scancode code) const
{
    return std::any_of(bindings.begin(), bindings.end(), [&](const KeyBinding& b) {
        return b.control == control && std::find(b.keys.begin(), b.keys.end(), code) != b.keys.end();
    });
}

bool KeyMap::HasPad(Control control, int button) const
{
    return std::any_of(bindings.begin(), bindings.end(), [&](const KeyBinding& b) {
        return b.control == control && std::find(b.pads.begin(), b.pads.end(), button) != b.pads.end();
    });
}

const char* KeyMap::ShortcutName(Control control)
{
    switch (control) {
    case Control::Next: return "Next";
    case Control::Skip: return "Skip";
    case Control::Attack: return "Attack";
    case Control::Action: return "Action";
    default: return nullptr;
    }
}

double KeyMap::HoldSeconds(Control control)
{
    return control == Control::Skip ? 0.5 : 0.0;
}
