/*
 * Holds the default binding table, lays the player's choices over it and turns bindings into text
 * for the screen. WithOptions builds the map in use from the stored options, and Bind changes
 * those options, not a map, so a new map has to be built before a change shows. Slot 0 of a row is
 * the one the player can replace and the one that labels show; the further slots are extras that a
 * clash may clear. Which actions can clash is decided by SameGroup.
 */
#include "app/KeyMap.h"

#include <algorithm>
#include <cctype>

namespace {

// SDL gives this the value 0, which WithOptions also reads in the stored keys as "keep the
// default".
constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;
using Action = GameOptions::Action;

// Actions whose keys are live at the same time: the bird's in play, the story's (dialogue, cutscene)
// while the bird has no control, and the HUD's buttons (the hint, the level's skip) in both. A key
// may serve one action of the bird's and one of the story's (Space jumps and moves a conversation
// on), never two of one group, and the HUD's share theirs with no other.
enum class Group { Bird, Story, Hud };

Group GroupOf(Action action)
{
    switch (action) {
    case Action::Next:
    case Action::Skip: return Group::Story;
    case Action::Hint:
    case Action::SkipLevel: return Group::Hud;
    // An action added without a case here counts as the bird's and so clashes with Jump, Run and
    // the rest.
    default: return Group::Bird;
    }
}

// Whether two actions may not share a key. Jump and Next give false, so both can have Space; Jump
// and Hint give true, because the HUD's group clashes with each of the others.
bool SameGroup(Action a, Action b)
{
    const Group ga = GroupOf(a);
    const Group gb = GroupOf(b);
    return ga == gb || ga == Group::Hud || gb == Group::Hud;
}

// Refuses the fixed keys and any code outside SDL's range, so it also filters what WithOptions
// reads from the options. Code 0 is refused for a key, where it means none, but allowed for a
// button, where it is A.
bool Reserved(int code, bool pad)
{
    if (pad)
        return code == SDL_CONTROLLER_BUTTON_START || code == SDL_CONTROLLER_BUTTON_GUIDE || code < 0 ||
               code >= SDL_CONTROLLER_BUTTON_MAX;
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_F11 ||
           code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES;
}

// The pointer leads into map.bindings, so it holds only while no rows are added or removed. Null
// when the control has no row.
KeyBinding* Find(KeyMap& map, Control control)
{
    for (KeyBinding& binding : map.bindings) {
        if (binding.control == control)
            return &binding;
    }
    return nullptr;
}

KeyMap MakeDefault()
{
    KeyMap map;
    // The order within a row matters: the first key is the one shown and replaced. Space can stand
    // under both Jump and Next because their groups are not live together. The directions have no
    // button, as the left stick moves the bird.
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
        {Control::Hint, {SDL_SCANCODE_H, kNone, kNone}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1}},
        {Control::SkipLevel, {SDL_SCANCODE_K, kNone, kNone}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, -1}},
        {Control::NavUp, {SDL_SCANCODE_UP, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_UP, -1}},
        {Control::NavDown, {SDL_SCANCODE_DOWN, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1}},
        {Control::NavLeft, {SDL_SCANCODE_LEFT, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1}},
        {Control::NavRight, {SDL_SCANCODE_RIGHT, kNone, kNone}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1}},
        {Control::Confirm, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, kNone}, {SDL_CONTROLLER_BUTTON_A, -1}},
        {Control::Cancel, {SDL_SCANCODE_ESCAPE, kNone, kNone}, {SDL_CONTROLLER_BUTTON_B, -1}},
        {Control::FreeMouse, {SDL_SCANCODE_ESCAPE, kNone, kNone}, {-1, -1}},
        {Control::Pause, {SDL_SCANCODE_ESCAPE, kNone, kNone}, {SDL_CONTROLLER_BUTTON_START, -1}},
    };
    return map;
}

}  // namespace

const KeyMap& KeyMap::Default()
{
    // Built on the first call and shared from then on; WithOptions works on a copy.
    static const KeyMap map = MakeDefault();
    return map;
}

KeyMap KeyMap::WithOptions(const GameOptions::Values& options)
{
    KeyMap map = Default();
    for (int i = 0; i < GameOptions::kActions; ++i) {
        // The result is used untested, so every action below kActions needs a case in ControlOf
        // and a row in the default table.
        KeyBinding* binding = Find(map, ControlOf(static_cast<Action>(i)));
        if (const int key = options.keys[static_cast<std::size_t>(i)]; key > 0 && !Reserved(key, false))
            binding->keys[0] = static_cast<SDL_Scancode>(key);
        // Buttons are stored one higher than SDL numbers them, which keeps 0 free for "not set"
        // although A is button 0. A stored 1 gives A, a stored 10 gives button 9, the left bumper,
        // and a stored 0 gives -1 and leaves the default.
        if (const int pad = options.pads[static_cast<std::size_t>(i)] - 1; pad >= 0 && !Reserved(pad, true))
            binding->pads[0] = pad;
    }
    // A first key or button taken off the others of its group, wherever they have it besides.
    for (int i = 0; i < GameOptions::kActions; ++i) {
        const KeyBinding* bound = Find(map, ControlOf(static_cast<Action>(i)));
        for (int j = 0; j < GameOptions::kActions; ++j) {
            if (i == j || !SameGroup(static_cast<Action>(i), static_cast<Action>(j)))
                continue;
            KeyBinding* other = Find(map, ControlOf(static_cast<Action>(j)));
            // Starts at 1, so a first key is never cleared here. Space as the first key of Hint is
            // taken from Next's third slot; as the first key of Jump it stays there.
            for (std::size_t k = 1; k < other->keys.size(); ++k) {
                if (bound->keys[0] != kNone && other->keys[k] == bound->keys[0])
                    other->keys[k] = kNone;
            }
            for (std::size_t k = 1; k < other->pads.size(); ++k) {
                if (bound->pads[0] >= 0 && other->pads[k] == bound->pads[0])
                    other->pads[k] = -1;
            }
        }
    }
    return map;
}

// Binding Jump to E with the default keys gives Fly, which had E, the Space that Jump gives up.
// Only first keys trade places; a second or third key equal to `code` is dropped when WithOptions
// next builds a map.
bool KeyMap::Bind(GameOptions& options, GameOptions::Action action, int code, bool pad)
{
    if (Reserved(code, pad))
        return false;
    // Looks at the map in effect and not at the raw options, so a default the player never changed
    // also counts as taken. As a snapshot, it is not affected by the trades made in the loop.
    const KeyMap current = WithOptions(options.values());
    const Control control = ControlOf(action);
    const int had = pad ? current.FirstPad(control) : static_cast<int>(current.FirstKey(control));
    for (int i = 0; i < GameOptions::kActions; ++i) {
        const auto other = static_cast<Action>(i);
        if (other == action || !SameGroup(action, other))
            continue;
        const Control otherControl = ControlOf(other);
        const int first = pad ? current.FirstPad(otherControl) : static_cast<int>(current.FirstKey(otherControl));
        if (first != code)
            continue;
        if (pad)
            options.SetPad(other, had >= 0 ? had + 1 : 0);
        else
            options.SetKey(other, had);
    }
    if (pad)
        options.SetPad(action, code + 1);
    else
        options.SetKey(action, code);
    return true;
}

// Looks in all the slots, unlike FirstKey. Empty slots hold SDL_SCANCODE_UNKNOWN, so the question
// makes sense only for a real key; the same goes for -1 in HasPad.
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

// Slot 0 is where WithOptions puts the player's key, so labels made from it follow the bindings. A
// control without a row gives the same answer as one without a key.
SDL_Scancode KeyMap::FirstKey(Control control) const
{
    for (const KeyBinding& b : bindings) {
        if (b.control == control)
            return b.keys[0];
    }
    return kNone;
}

int KeyMap::FirstPad(Control control) const
{
    for (const KeyBinding& b : bindings) {
        if (b.control == control)
            return b.pads[0];
    }
    return -1;
}

std::string KeyMap::KeyText(const std::string& name) const
{
    if (name == "Move") {
        std::string text;
        // In this order the default keys read "W A S D". A direction without a key adds "-", so
        // there are always four parts.
        for (const Control c : {Control::Forward, Control::Left, Control::Back, Control::Right}) {
            const std::string key = KeyName(FirstKey(c));
            text += (text.empty() ? "" : " ") + key;
        }
        return text;
    }
    if (name == "Look")
        return "Mouse";
    const std::optional<Control> control = ControlNamed(name);
    // An unknown name gives an empty text, which KeyHints takes as "leave the label alone",
    // whereas a known control without a key gives "-".
    return control ? KeyName(FirstKey(*control)) : std::string();
}

std::string KeyMap::PadText(const std::string& name) const
{
    if (name == "Move")
        return "Left stick";
    if (name == "Look")
        return "Right stick";
    const std::optional<Control> control = ControlNamed(name);
    if (!control)
        return {};
    const int pad = FirstPad(*control);
    // A direction without a button is still moved by the stick, so it names the stick and not "-".
    // Once the player binds one, say to D-pad up, that button's name is shown.
    if (pad < 0 && (*control == Control::Forward || *control == Control::Back || *control == Control::Left ||
                    *control == Control::Right))
        return "Left stick";
    return PadName(pad);
}

// The cases come first to give short names for the screen: the left Shift key reads "Shift", and
// only the right one names its side.
std::string KeyMap::KeyName(SDL_Scancode code)
{
    switch (code) {
    case SDL_SCANCODE_UNKNOWN: return "-";
    case SDL_SCANCODE_RETURN: return "Enter";
    case SDL_SCANCODE_KP_ENTER: return "Keypad Enter";
    case SDL_SCANCODE_ESCAPE: return "Esc";
    case SDL_SCANCODE_LSHIFT: return "Shift";
    case SDL_SCANCODE_RSHIFT: return "Right Shift";
    case SDL_SCANCODE_LCTRL: return "Ctrl";
    case SDL_SCANCODE_LALT: return "Alt";
    default: break;
    }
    const char* name = SDL_GetScancodeName(code);
    // SDL returns an empty string for a scancode it has no name for; the number then stands in, as
    // in "Key 200".
    return name && *name ? std::string(name) : "Key " + std::to_string(static_cast<int>(code));
}

std::string KeyMap::PadName(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LS press";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RS press";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad right";
    default: break;
    }
    // -1, the mark of an empty slot, gives "-"; a button without a case above shows its number, so
    // 15 gives "Button 15".
    return button < 0 ? "-" : "Button " + std::to_string(button);
}

// Joins the options' actions to the table's controls; note that Act becomes Control::Action. An
// action without a case gives Count, which has no row, so FirstKey finds no key for it and Find
// returns null.
Control KeyMap::ControlOf(GameOptions::Action action)
{
    switch (action) {
    case Action::Forward: return Control::Forward;
    case Action::Back: return Control::Back;
    case Action::Left: return Control::Left;
    case Action::Right: return Control::Right;
    case Action::Jump: return Control::Jump;
    case Action::Run: return Control::Run;
    case Action::Fly: return Control::Fly;
    case Action::Attack: return Control::Attack;
    case Action::Act: return Control::Action;
    case Action::Next: return Control::Next;
    case Action::Skip: return Control::Skip;
    case Action::Hint: return Control::Hint;
    case Action::SkipLevel: return Control::SkipLevel;
    default: return Control::Count;
    }
}

// Action names are tried first, then the three menu controls that have a name here. ControlOf can
// turn an action into Count, so a result with a value does not by itself mean that the control has
// a row.
std::optional<Control> KeyMap::ControlNamed(const std::string& name)
{
    if (const std::optional<Action> action = GameOptions::ActionNamed(name))
        return ControlOf(*action);
    if (name == "Pause")
        return Control::Pause;
    if (name == "Confirm")
        return Control::Confirm;
    if (name == "Cancel")
        return Control::Cancel;
    return std::nullopt;
}

// The names are string literals, so the pointer stays valid for good. Confirm and Cancel are among
// the controls that give null, although ControlNamed knows them.
const char* KeyMap::ShortcutName(Control control)
{
    switch (control) {
    case Control::Next: return "Next";
    case Control::Skip: return "Skip";
    case Control::Attack: return "Attack";
    case Control::Action: return "Action";
    case Control::Hint: return "Hint";
    case Control::SkipLevel: return "SkipLevel";
    case Control::Pause: return "Pause";
    default: return nullptr;
    }
}

// Gives only the length of the hold; the map keeps no timer, so measuring it is up to the caller.
double KeyMap::HoldSeconds(Control control)
{
    return control == Control::Skip || control == Control::SkipLevel ? 0.5 : 0.0;
}
