/*
 * Drives the options panel: each setting's operation reads the current value from GameOptions,
 * asks it to store a changed one, and redraws the labels and bars from what it then holds. The
 * screen keeps no copy of the settings, only the revision it last drew, which Update compares to
 * catch changes made elsewhere. Rebinding works through the shared field capturing: Rebind sets
 * it, and changing page, closing, resetting or disabling the screen clears it. Without a
 * GameOptions system the operations change no settings.
 */
#include "screens/OptionsScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "save/GameOptions.h"

namespace {

// Writes only when the text differs, so a refresh leaves unchanged labels untouched.
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text)
{
    if (engine::Text* target = label.get(); target && target->text != text)
        target->text = text;
}

// Converts percent to the fraction given to the slider: 70 becomes 0.7.
void SetBar(const engine::Ref<engine::Slider>& bar, int percent)
{
    if (engine::Slider* slider = bar.get())
        slider->SetValue(static_cast<float>(percent) / 100.0f);
}

std::string Percent(int value)
{
    return std::to_string(value) + " %";
}

}  // namespace

const char* OptionsScreen::QualityName(int level)
{
    // One name for each level from 0; kMaxQuality must not pass 5, the last index, or the lookup
    // below reads beyond the table.
    static constexpr const char* kNames[] = {"Lowest", "Low", "Medium", "High", "Higher", "Best"};
    return level >= 0 && level <= GameOptions::kMaxQuality ? kNames[level] : "";
}

void OptionsScreen::Open()
{
    if (engine::GameObject* panel = Panel.get())
        panel->SetActive(true);
    // ShowPage does not draw the values, so Refresh follows to fill the labels even when no option
    // has changed since the last visit.
    ShowPage(0);
    Refresh();
}

void OptionsScreen::Close()
{
    // Clears a pending rebind, so that none is left waiting for a key once the panel is hidden.
    if (GameOptions* options = Options())
        options->capturing.reset();
    if (engine::GameObject* panel = Panel.get())
        panel->SetActive(false);
    // Comes last, so that listeners find the panel already hidden.
    OnClose.Invoke(*this);
}

// Shows the page at the index and hides the rest; an index outside the list hides them all. Marks
// may be fewer than pages, hence the separate size check.
void OptionsScreen::ShowPage(int page)
{
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        const bool shown = static_cast<int>(i) == page;
        if (engine::GameObject* object = Pages[i].get())
            object->SetActive(shown);
        if (i < TabMarks.size()) {
            if (engine::GameObject* mark = TabMarks[i].get())
                mark->SetActive(shown);
        }
    }
    if (GameOptions* options = Options())
        options->capturing.reset();
}

// Steps are signed and relative: at quality 2, -1 asks for 1. The sum is passed on with no limit
// applied here, and Refresh shows the value that GameOptions holds afterwards.
void OptionsScreen::Quality(int steps)
{
    if (GameOptions* options = Options())
        options->SetQuality(options->values().quality + steps);
    Refresh();
}

void OptionsScreen::Fullscreen()
{
    if (GameOptions* options = Options())
        options->SetFullscreen(!options->values().fullscreen);
    Refresh();
}

void OptionsScreen::Vsync()
{
    if (GameOptions* options = Options())
        options->SetVsync(!options->values().vsync);
    Refresh();
}

void OptionsScreen::RenderScale()
{
    if (GameOptions* options = Options())
        options->SetFixedRenderScale(!options->values().fixedRenderScale);
    Refresh();
}

// Steps count in units of kVolumeStep percentage points, not in percent; the music and effects
// volumes work the same way.
void OptionsScreen::MasterVolume(int steps)
{
    if (GameOptions* options = Options())
        options->SetMasterVolume(options->values().masterVolume + steps * kVolumeStep);
    Refresh();
}

void OptionsScreen::MusicVolume(int steps)
{
    if (GameOptions* options = Options())
        options->SetMusicVolume(options->values().musicVolume + steps * kVolumeStep);
    Refresh();
}

void OptionsScreen::EffectsVolume(int steps)
{
    if (GameOptions* options = Options())
        options->SetEffectsVolume(options->values().effectsVolume + steps * kVolumeStep);
    Refresh();
}

// Works as the volumes do, but each step is kSensitivityStep points.
void OptionsScreen::MouseSensitivity(int steps)
{
    if (GameOptions* options = Options())
        options->SetMouseSensitivity(options->values().mouseSensitivity + steps * kSensitivityStep);
    Refresh();
}

void OptionsScreen::StickSensitivity(int steps)
{
    if (GameOptions* options = Options())
        options->SetStickSensitivity(options->values().stickSensitivity + steps * kSensitivityStep);
    Refresh();
}

void OptionsScreen::InvertLook()
{
    if (GameOptions* options = Options())
        options->SetInvertLook(!options->values().invertLook);
    Refresh();
}

void OptionsScreen::Rebind(const std::string& action)
{
    GameOptions* options = Options();
    if (!options)
        return;
    const std::optional<GameOptions::Action> named = GameOptions::ActionNamed(action);
    if (!named) {
        engine().debug.LogWarning("OptionsScreen: no action is called \"" + action + "\"");
        return;
    }
    // A second press on the button that waits gives up waiting.
    options->capturing = options->capturing == named ? std::nullopt : named;
}

void OptionsScreen::ResetBindings()
{
    if (GameOptions* options = Options()) {
        // Ends a pending wait before the reset, so that it does not carry over to the restored
        // bindings. No Refresh follows, as that method draws no bindings.
        options->capturing.reset();
        options->ResetBindings();
    }
}

bool OptionsScreen::isOpen() const
{
    // Asks the hierarchy, so a panel under a hidden parent counts as closed.
    const engine::GameObject* panel = Panel.get();
    return panel && panel->activeInHierarchy();
}

void OptionsScreen::Update()
{
    // A binding made by the window, or a change from elsewhere, shows at once.
    const GameOptions* options = engine().GetSystem<GameOptions>();
    // While the panel is closed the old revision is kept, so a change made then is still drawn
    // when the panel next shows.
    if (options && options->revision() != shownRevision_ && isOpen())
        Refresh();
}

void OptionsScreen::OnDisable()
{
    // Looks the system up directly rather than through Options(), which could log a warning if
    // there is none.
    if (auto* options = engine().GetSystem<GameOptions>())
        options->capturing.reset();
}

// --- helpers ---

GameOptions* OptionsScreen::Options()
{
    GameOptions* options = engine().GetSystem<GameOptions>();
    // The flag limits the warning to one for each screen object, however often its buttons are
    // pressed.
    if (!options && !warned_) {
        engine().debug.LogWarning("OptionsScreen: the game has no options to change");
        warned_ = true;
    }
    return options;
}

void OptionsScreen::Refresh()
{
    const GameOptions* options = engine().GetSystem<GameOptions>();
    if (!options)
        return;
    // Recorded on every redraw, so Update does not draw again after an operation that has already
    // refreshed.
    shownRevision_ = options->revision();
    const GameOptions::Values& v = options->values();
    // Shows name and number together: quality 3 reads "High (3)".
    SetLabel(QualityText, std::string(QualityName(v.quality)) + " (" + std::to_string(v.quality) + ")");
    SetLabel(WindowText, v.fullscreen ? "Fullscreen" : "Window");
    SetLabel(VsyncText, v.vsync ? "On" : "Off");
    SetLabel(ScaleText, v.fixedRenderScale ? "Full" : "Auto");
    SetLabel(MasterText, Percent(v.masterVolume));
    SetLabel(MusicText, Percent(v.musicVolume));
    SetLabel(EffectsText, Percent(v.effectsVolume));
    SetBar(MasterBar, v.masterVolume);
    SetBar(MusicBar, v.musicVolume);
    SetBar(EffectsBar, v.effectsVolume);
    SetLabel(MouseText, Percent(v.mouseSensitivity));
    SetLabel(StickText, Percent(v.stickSensitivity));
    SetLabel(InvertText, v.invertLook ? "On" : "Off");
}

void OptionsScreen::describe(engine::TypeBuilder<OptionsScreen>& type)
{
    type.field("Panel", &OptionsScreen::Panel)
        .field("Pages", &OptionsScreen::Pages)
        .field("TabMarks", &OptionsScreen::TabMarks)
        .field("QualityText", &OptionsScreen::QualityText)
        .field("WindowText", &OptionsScreen::WindowText)
        .field("VsyncText", &OptionsScreen::VsyncText)
        .field("ScaleText", &OptionsScreen::ScaleText)
        .field("MasterText", &OptionsScreen::MasterText)
        .field("MusicText", &OptionsScreen::MusicText)
        .field("EffectsText", &OptionsScreen::EffectsText)
        .field("MasterBar", &OptionsScreen::MasterBar)
        .field("MusicBar", &OptionsScreen::MusicBar)
        .field("EffectsBar", &OptionsScreen::EffectsBar)
        .field("MouseText", &OptionsScreen::MouseText)
        .field("StickText", &OptionsScreen::StickText)
        .field("InvertText", &OptionsScreen::InvertText)
        .field("OnClose", &OptionsScreen::OnClose);
    type.operation("Open", &OptionsScreen::Open)
        .operation("Close", &OptionsScreen::Close)
        .operation("ShowPage", &OptionsScreen::ShowPage)
        .operation("Quality", &OptionsScreen::Quality)
        .operation("Fullscreen", &OptionsScreen::Fullscreen)
        .operation("Vsync", &OptionsScreen::Vsync)
        .operation("RenderScale", &OptionsScreen::RenderScale)
        .operation("MasterVolume", &OptionsScreen::MasterVolume)
        .operation("MusicVolume", &OptionsScreen::MusicVolume)
        .operation("EffectsVolume", &OptionsScreen::EffectsVolume)
        .operation("MouseSensitivity", &OptionsScreen::MouseSensitivity)
        .operation("StickSensitivity", &OptionsScreen::StickSensitivity)
        .operation("InvertLook", &OptionsScreen::InvertLook)
        .operation("Rebind", &OptionsScreen::Rebind)
        .operation("ResetBindings", &OptionsScreen::ResetBindings);
}
