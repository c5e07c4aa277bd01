/*
 * Keeps the options within their ranges in values_ and mirrors them in the preference store. A
 * setter bounds its argument, returns early when nothing differs, and otherwise updates values_,
 * writes the key and ends in Changed, which moves the revision and pushes volumes and quality to
 * the engine. Load goes the other way, from the store into values_, and ends in the same Changed.
 * Quality, volumes and sensitivities pass through StoreNumber and ReadNumber, whose encodings must
 * stay each other's inverse.
 */
#include "save/GameOptions.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "save/SaveKeys.h"

namespace {

// Indexed by Action, so the order must match the enum; Act is the entry spelled "Action". The
// names also form the stored binding keys, so renaming one orphans the bindings players saved
// under it.
constexpr const char* kActionNames[GameOptions::kActions] = {
    "Forward", "Back", "Left", "Right", "Jump", "Run", "Fly", "Attack", "Action", "Next", "Skip", "Hint", "SkipLevel",
};

// The highest SDL scancode (SDL_NUM_SCANCODES) and game controller button (SDL_CONTROLLER_BUTTON_MAX)
// a stored binding may name; anything else in the store is not a key and reads as the standard one.
constexpr int kScancodes = 512;
// Pads are held as button + 1, so 1 to 21 are valid and the checks include this limit, while
// scancodes must stay below theirs.
constexpr int kPadButtons = 21;

std::string BindingKey(const char* prefix, GameOptions::Action action)
{
    return std::string(prefix) + GameOptions::ActionName(action);
}

}  // namespace

const char* GameOptions::ActionName(Action action)
{
    const int index = static_cast<int>(action);
    // Count and values outside the enum give an empty name instead of reading past the table.
    return index >= 0 && index < kActions ? kActionNames[index] : "";
}

std::optional<GameOptions::Action> GameOptions::ActionNamed(std::string_view name)
{
    for (int i = 0; i < kActions; ++i) {
        if (name == kActionNames[i])
            return static_cast<Action>(i);
    }
    return std::nullopt;
}

void GameOptions::SetQuality(int level)
{
    // Clamping comes before the comparison, so asking for 9 while at 5 counts as no change and
    // writes nothing.
    level = std::clamp(level, kMinQuality, kMaxQuality);
    if (level == values_.quality)
        return;
    values_.quality = level;
    StoreNumber(SaveKeys::QualityLevel, level);
    Changed();
}

void GameOptions::SetFullscreen(bool on)
{
    if (on == values_.fullscreen)
        return;
    values_.fullscreen = on;
    engine_.preferences().SetInt(SaveKeys::Fullscreen, on ? 1 : 0);
    Changed();
}

void GameOptions::SetVsync(bool on)
{
    if (on == values_.vsync)
        return;
    values_.vsync = on;
    // Stored inverted because vsync is on by default and an unwritten key reads 0.
    engine_.preferences().SetInt(SaveKeys::VsyncOff, on ? 0 : 1);
    Changed();
}

void GameOptions::SetFixedRenderScale(bool on)
{
    if (on == values_.fixedRenderScale)
        return;
    values_.fixedRenderScale = on;
    engine_.preferences().SetInt(SaveKeys::FixedRenderScale, on ? 1 : 0);
    Changed();
}

void GameOptions::SetMasterVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == values_.masterVolume)
        return;
    values_.masterVolume = percent;
    // Zero percent is stored as 1, which keeps a muted game apart from a volume never chosen.
    StoreNumber(SaveKeys::MasterVolume, percent);
    Changed();
}

void GameOptions::SetMusicVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == values_.musicVolume)
        return;
    values_.musicVolume = percent;
    StoreNumber(SaveKeys::MusicVolume, percent);
    Changed();
}

void GameOptions::SetEffectsVolume(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == values_.effectsVolume)
        return;
    values_.effectsVolume = percent;
    StoreNumber(SaveKeys::EffectsVolume, percent);
    Changed();
}

void GameOptions::SetMouseSensitivity(int percent)
{
    percent = std::clamp(percent, kMinSensitivity, kMaxSensitivity);
    if (percent == values_.mouseSensitivity)
        return;
    values_.mouseSensitivity = percent;
    StoreNumber(SaveKeys::MouseSensitivity, percent);
    Changed();
}

void GameOptions::SetStickSensitivity(int percent)
{
    percent = std::clamp(percent, kMinSensitivity, kMaxSensitivity);
    if (percent == values_.stickSensitivity)
        return;
    values_.stickSensitivity = percent;
    StoreNumber(SaveKeys::StickSensitivity, percent);
    Changed();
}

void GameOptions::SetInvertLook(bool on)
{
    if (on == values_.invertLook)
        return;
    values_.invertLook = on;
    engine_.preferences().SetInt(SaveKeys::InvertLook, on ? 1 : 0);
    Changed();
}

void GameOptions::SetKey(Action action, int scancode)
{
    // The unsigned cast turns a negative action into a huge index, so the one check below rejects
    // it along with Count.
    const auto index = static_cast<std::size_t>(action);
    if (index >= values_.keys.size())
        return;
    // An unusable scancode becomes 0, the standard key, rather than an error: 512 clears the
    // binding, 511 is kept.
    scancode = scancode > 0 && scancode < kScancodes ? scancode : 0;
    if (values_.keys[index] == scancode)
        return;
    values_.keys[index] = scancode;
    engine_.preferences().SetInt(BindingKey(SaveKeys::KeyPrefix, action), scancode);
    Changed();
}

void GameOptions::SetPad(Action action, int buttonPlusOne)
{
    const auto index = static_cast<std::size_t>(action);
    if (index >= values_.pads.size())
        return;
    buttonPlusOne = buttonPlusOne > 0 && buttonPlusOne <= kPadButtons ? buttonPlusOne : 0;
    if (values_.pads[index] == buttonPlusOne)
        return;
    values_.pads[index] = buttonPlusOne;
    engine_.preferences().SetInt(BindingKey(SaveKeys::PadPrefix, action), buttonPlusOne);
    Changed();
}

void GameOptions::ResetBindings()
{
    // Going through the setters writes only the bindings that differ from standard, and each of
    // those moves the revision by itself.
    for (int i = 0; i < kActions; ++i) {
        SetKey(static_cast<Action>(i), 0);
        SetPad(static_cast<Action>(i), 0);
    }
}

void GameOptions::UseQualityForRun(int level)
{
    // No key is written here, and a later Load replaces this level with the stored one, so call it
    // after Load.
    values_.quality = std::clamp(level, kMinQuality, kMaxQuality);
    Changed();
}

void GameOptions::Load()
{
    values_.quality = ReadNumber(SaveKeys::QualityLevel, kDefaultQuality, kMinQuality, kMaxQuality);
    engine::PreferenceStore& keys = engine_.preferences();
    values_.fullscreen = keys.GetInt(SaveKeys::Fullscreen) == 1;
    // Only a stored 1 turns vsync off; an unwritten key leaves it on.
    values_.vsync = keys.GetInt(SaveKeys::VsyncOff) != 1;
    values_.fixedRenderScale = keys.GetInt(SaveKeys::FixedRenderScale) != 0;
    values_.masterVolume = ReadNumber(SaveKeys::MasterVolume, 100, 0, 100);
    values_.musicVolume = ReadNumber(SaveKeys::MusicVolume, 100, 0, 100);
    values_.effectsVolume = ReadNumber(SaveKeys::EffectsVolume, 100, 0, 100);
    values_.mouseSensitivity = ReadNumber(SaveKeys::MouseSensitivity, 100, kMinSensitivity, kMaxSensitivity);
    values_.stickSensitivity = ReadNumber(SaveKeys::StickSensitivity, 100, kMinSensitivity, kMaxSensitivity);
    values_.invertLook = keys.GetInt(SaveKeys::InvertLook) != 0;
    for (int i = 0; i < kActions; ++i) {
        const auto action = static_cast<Action>(i);
        const int key = keys.GetInt(BindingKey(SaveKeys::KeyPrefix, action));
        const int pad = keys.GetInt(BindingKey(SaveKeys::PadPrefix, action));
        // A bad binding falls back to 0 instead of being clamped, since the nearest valid number
        // would be some unrelated key.
        values_.keys[static_cast<std::size_t>(i)] = key > 0 && key < kScancodes ? key : 0;
        values_.pads[static_cast<std::size_t>(i)] = pad > 0 && pad <= kPadButtons ? pad : 0;
    }
    // Runs once after everything is read, and without comparing, so the engine receives the
    // defaults too.
    Changed();
}

// --- helpers ---

void GameOptions::Changed()
{
    ++revision_;
    Apply();
}

void GameOptions::Apply()
{
    engine_.audio.volume = static_cast<float>(values_.masterVolume) / 100.0f;
    engine_.audio.musicVolume = static_cast<float>(values_.musicVolume) / 100.0f;
    engine_.audio.effectsVolume = static_cast<float>(values_.effectsVolume) / 100.0f;
    // Without a QualitySettings system the level simply stays in values_.
    if (auto* quality = engine_.GetSystem<engine::QualitySettings>())
        quality->SetQualityLevel(values_.quality);
}

void GameOptions::StoreNumber(const char* key, int value)
{
    engine_.preferences().SetInt(key, value + 1);
}

int GameOptions::ReadNumber(const char* key, int fallback, int low, int high)
{
    const int stored = engine_.preferences().GetInt(key);
    // Undoes the shift of StoreNumber before clamping: for quality, 0 gives the fallback 3, 1
    // gives level 0, and 9 becomes 8 and then 5.
    return stored == 0 ? fallback : std::clamp(stored - 1, low, high);
}
