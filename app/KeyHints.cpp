/*
 * Keeps on-screen key labels in step with the current bindings. Update decides whether a rewrite
 * is needed, collects the hints and calls Write, which works out each label's text through KeyMap.
 * The hint pointers live only for the length of one Update.
 */
#include "app/KeyHints.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/KeyHint.h"
#include "engine/ui/Text.h"

void KeyHints::Update(engine::Engine& engine, const KeyMap& map, int bindingsRevision,
                      engine::DesktopInput::Device device, std::optional<GameOptions::Action> capturing)
{
    const bool changed = bindingsRevision != revision_ || device != device_ || capturing != capturing_;
    const long frame = engine.time.frameCount;
    // Due on the first call, then 15 frames after the last search: searched at frame 30, next at
    // 45. The last test covers a frame count that has gone back, which would otherwise hold up the
    // search until it caught up.
    const bool due = searchedAt_ < 0 || frame - searchedAt_ >= kSearchFrames || frame < searchedAt_;
    if (!changed && !due)
        return;
    // Found afresh each time and forgotten at the end: a scene may go before the next frame.
    searchedAt_ = frame;
    revision_ = bindingsRevision;
    device_ = device;
    capturing_ = capturing;
    hints_.clear();
    engine.FindObjectsOfType(hints_, true);
    Write(map, device, capturing);
    hints_.clear();
}

void KeyHints::Write(const KeyMap& map, engine::DesktopInput::Device device,
                     std::optional<GameOptions::Action> capturing)
{
    using Device = engine::KeyHint::Device;
    for (engine::KeyHint* hint : hints_) {
        engine::Text* label = hint->gameObject().GetComponent<engine::Text>();
        if (!label)
            continue;
        Device shown = hint->device;
        // Last means whichever device the player used last; anything but the gamepad counts as the
        // keyboard.
        if (shown == Device::Last)
            shown = device == engine::DesktopInput::Device::Gamepad ? Device::Gamepad : Device::Keyboard;
        const std::optional<GameOptions::Action> action = GameOptions::ActionNamed(hint->control);
        // `action` must hold a value before the comparison: two empty optionals are equal, so a
        // hint that names no action would otherwise show the prompt whenever nothing is being
        // captured.
        const bool waiting = hint->device != Device::Last && action && capturing == action;
        // Put together in a buffer kept between rewrites: hints that did not change allocate nothing.
        std::string& text = text_;
        if (waiting)
            text.assign(kWaiting);
        else
            text.assign(shown == Device::Gamepad ? map.PadText(hint->control) : map.KeyText(hint->control));
        // KeyMap gives an empty text for a name it does not know; the label then keeps what it
        // has.
        if (text.empty())
            continue;
        // With the format "Press {} to jump" and the key "E", `at` is 6: "Press " goes in front
        // and the rest from position 8 behind, giving "Press E to jump". Without "{}" the key name
        // stands alone, as does the waiting prompt.
        if (const std::size_t at = hint->format.find("{}"); at != std::string::npos && !waiting) {
            text.insert(0, hint->format, 0, at);
            text.append(hint->format, at + 2);
        }
        if (label->text != text)
            label->text = text;
    }
}
