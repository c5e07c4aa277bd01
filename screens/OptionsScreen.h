#pragma once
// The options screen, opened from the main menu and from the pause menu: the picture quality
// (0-5), fullscreen or a window, vsync; master, music and effects volume; mouse and stick look
// speed, inverted look; and a key and a gamepad button for every action. Two pages, "General" and
// "Controls". Every change is made on the game's one GameOptions (save/), which keeps it in the
// preferences and applies it at once; this screen only shows the values and calls it.
//
// Its buttons call the operations below through scene events; a step is a signed count of the
// option's steps (a quality level, 10 % of volume, 10 % of look speed). A binding button starts
// the wait for a key: the window binds the next key or gamepad button pressed (its label, a
// KeyHint, says "Press a key..." meanwhile); Esc or Start give up waiting.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class GameOptions;

class OptionsScreen : public engine::Component {
public:
    static constexpr int kVolumeStep = 10;       // percent per step
    static constexpr int kSensitivityStep = 10;  // percent per step

    engine::Ref<engine::GameObject> Panel;          // shown while the screen is open
    std::vector<engine::Ref<engine::GameObject>> Pages;  // one shown at a time
    std::vector<engine::Ref<engine::GameObject>> TabMarks;  // the mark under each page's tab
    engine::Ref<engine::Text> QualityText;
    engine::Ref<engine::Text> WindowText;
    engine::Ref<engine::Text> VsyncText;
    engine::Ref<engine::Text> ScaleText;  // "Auto" (the render scale follows the frame time) or "Full"
    engine::Ref<engine::Text> MasterText;
    engine::Ref<engine::Text> MusicText;
    engine::Ref<engine::Text> EffectsText;
    engine::Ref<engine::Slider> MasterBar;  // optional bars beside the volume texts
    engine::Ref<engine::Slider> MusicBar;
    engine::Ref<engine::Slider> EffectsBar;
    engine::Ref<engine::Text> MouseText;
    engine::Ref<engine::Text> StickText;
    engine::Ref<engine::Text> InvertText;
    engine::SceneEvent OnClose;  // what the screen goes back to (the pause menu, the main menu)

    // The quality level's name on screen: "Lowest" ... "Best".
    static const char* QualityName(int level);

    void Open();
    void Close();
    void ShowPage(int page);
    void Quality(int steps);
    void Fullscreen();
    void Vsync();
    void RenderScale();
    void MasterVolume(int steps);
    void MusicVolume(int steps);
    void EffectsVolume(int steps);
    void MouseSensitivity(int steps);
    void StickSensitivity(int steps);
    void InvertLook();
    // `action` is a GameOptions action name ("Jump"); an unknown one logs a warning.
    void Rebind(const std::string& action);
    void ResetBindings();
    bool isOpen() const;

    void Update() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<OptionsScreen>& type);

private:
    // The game's options; null (with one warning the first time) when the game has none.
    GameOptions* Options();
    void Refresh();

    int shownRevision_ = -1;  // the options' revision the labels show
    bool warned_ = false;
};
