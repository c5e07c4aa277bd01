#pragma once
// The player's options: picture quality, the window, sound volumes, look speed and the key
// bindings. One copy in memory, read from the preferences when the game is set up (Load) and
// written through to them on every change, so that they last across runs. An engine system, so
// that the options screen that changes them and the front-end that follows them (the window,
// the input mapping) find the same copy.
//
// What the engine owns follows at once: every change writes the sound volumes into
// Engine::audio and the level into engine::QualitySettings (Apply). The window reads the rest
// whenever `revision` has moved.
//
// Keys and gamepad buttons are plain numbers here (SDL scancodes, SDL game controller buttons):
// only the front-end knows the standard bindings and the names of keys.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

class GameOptions : public engine::EngineSystem {
public:
    // What a player may bind a key and a gamepad button to, in the options screen's order.
    enum class Action { Forward, Back, Left, Right, Jump, Run, Fly, Attack, Act, Next, Skip, Hint, SkipLevel, Count };
    static constexpr int kActions = static_cast<int>(Action::Count);

    static constexpr int kMinQuality = 0;
    static constexpr int kMaxQuality = 5;
    static constexpr int kDefaultQuality = 3;
    static constexpr int kMinSensitivity = 20;   // percent of the standard look speed
    static constexpr int kMaxSensitivity = 300;

    struct Values {
        int quality = kDefaultQuality;  // 0 (fastest) .. 5 (best)
        bool fullscreen = false;
        bool vsync = true;
        bool fixedRenderScale = false;  // true: the world is always drawn at the window's full size
        int masterVolume = 100;  // percent 0..100
        int musicVolume = 100;
        int effectsVolume = 100;
        int mouseSensitivity = 100;  // percent, kMinSensitivity..kMaxSensitivity
        int stickSensitivity = 100;
        bool invertLook = false;
        std::array<int, kActions> keys{};  // SDL scancode replacing the action's first key; 0: standard
        std::array<int, kActions> pads{};  // SDL game controller button + 1; 0: standard
    };

    // The action's name in the preference keys and on screen ("Forward", "Jump", "Action", ...).
    // Hint shows (or closes) the level's hint; SkipLevel skips the level.
    static const char* ActionName(Action action);
    static std::optional<Action> ActionNamed(std::string_view name);

    const Values& values() const { return values_; }
    // Moves on with every change; the window compares it with the one it last applied.
    int revision() const { return revision_; }

    // Each setter clamps to the option's range, stores the value, writes it to the preferences and
    // applies what the engine owns. Setting the value an option already has changes nothing.
    void SetQuality(int level);
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    void SetFixedRenderScale(bool on);
    void SetMasterVolume(int percent);
    void SetMusicVolume(int percent);
    void SetEffectsVolume(int percent);
    void SetMouseSensitivity(int percent);
    void SetStickSensitivity(int percent);
    void SetInvertLook(bool on);
    // 0 puts the standard key (or button) back.
    void SetKey(Action action, int scancode);
    void SetPad(Action action, int buttonPlusOne);
    void ResetBindings();

    // The level this run plays at whatever the preferences say (`--quality N`); not stored, so
    // the next run goes back to the player's choice. The options screen may still change it.
    void UseQualityForRun(int level);

    // While set, the window gives the next key or gamepad button pressed to this action instead of
    // the game (the options screen's "press a key"); Esc and the gamepad's Start cancel it.
    std::optional<Action> capturing;

    // Reads every option from the preferences (values outside their ranges are brought into them)
    // and applies them.
    void Load();

    explicit GameOptions(engine::Engine& engine) : engine_(engine) {}

private:
    void Changed();
    void Apply();
    void StoreNumber(const char* key, int value);
    int ReadNumber(const char* key, int fallback, int low, int high);

    engine::Engine& engine_;
    Values values_;
    int revision_ = 0;
};
