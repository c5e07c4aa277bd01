#pragma once
// The gameplay scene's pause menu: Resume, Restart level, Options, Main menu. While it is up, game
// time stands still (a pause hold on Engine::timeControl, over slow motion), every sound holds its
// place (Engine::audio's pause) and the window frees the mouse (DesktopInput::cursorWanted; it is
// captured again when the game goes on). Esc or the gamepad's Start press the HUD's pause button
// (a ButtonShortcut "Pause"); on the menu Esc presses Resume (its back button) and Start presses it
// too. The window losing its focus pauses as well. Its buttons call these operations through scene
// events.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "screens/OptionsScreen.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;  // the menu; shown while paused and no options are open
    engine::Ref<OptionsScreen> Options;     // opened by OpenOptions (may be empty)

    // True from Pause to Resume (also while the options opened from it show).
    bool paused() const { return paused_; }

    void Pause();
    void Resume();
    void RestartLevel();
    void MainMenu();
    void OpenOptions();
    // The options went back: the menu shows again.
    void ShowMenu();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<PauseMenu>& type);

private:
    // Lets go of the time hold, the sound and the mouse; hides the menu and its options.
    void Release();

    bool paused_ = false;
};
