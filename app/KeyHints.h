#pragma once
// Writes the labels that name keys (engine/ui/KeyHint) from the key map: the player's bindings,
// for the keyboard or the gamepad, whichever was used last (or the one a hint names). While the
// options screen waits for a key, the hints of that action's binding buttons say so. For the
// input mapping, once per game frame.

#include <optional>
#include <string>
#include <vector>

#include "app/KeyMap.h"
#include "engine/input/DesktopInput.h"
#include "save/GameOptions.h"

namespace engine {
class Engine;
class KeyHint;
}  // namespace engine

class KeyHints {
public:
    static constexpr const char* kWaiting = "Press a key...";
    static constexpr long kSearchFrames = 15;  // new scenes' hints are found within this many frames

    // Rewrites the hints when the bindings, the device or the capture changed, and every
    // kSearchFrames frames for the hints of scenes loaded since.
    void Update(engine::Engine& engine, const KeyMap& map, int bindingsRevision, engine::DesktopInput::Device device,
                std::optional<GameOptions::Action> capturing);

private:
    void Write(const KeyMap& map, engine::DesktopInput::Device device, std::optional<GameOptions::Action> capturing);

    std::vector<engine::KeyHint*> hints_;  // one update's, emptied at its end (capacity kept)
    std::string text_;                     // the hint being written (capacity kept)
    long searchedAt_ = -1;
    int revision_ = -1;
    engine::DesktopInput::Device device_ = engine::DesktopInput::Device::Keyboard;
    std::optional<GameOptions::Action> capturing_;
};
