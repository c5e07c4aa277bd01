/*
 * Keeps the pause state in one flag, paused_, with the time hold, the sound pause and the wish for
 * a free cursor set and cleared along with it. Resume, restart, the way to the main menu and being
 * disabled all end the pause through Release, which also hides the menu and any open options
 * screen.
 */
#include "screens/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "screens/UIManager.h"

void PauseMenu::Pause()
{
    // Only the log line is limited to the first call. A second Pause, as when focus is lost while
    // the menu is up, sets the same state again.
    if (!paused_)
        engine().debug.Log("Paused");
    paused_ = true;
    engine().timeControl.Pause(*this);
    engine().audio.pause = true;
    engine().desktop.cursorWanted = true;
    ShowMenu();
}

void PauseMenu::Resume()
{
    if (!paused_)
        return;
    Release();
    engine().debug.Log("Resumed");
}

void PauseMenu::RestartLevel()
{
    Release();
    if (Kest::UIManager* hud = Kest::UIManager::Instance(engine()))
        hud->Restart();
}

void PauseMenu::MainMenu()
{
    // Released before the load is asked for, or the time hold and the sound pause would still be
    // in force while the scene loads.
    Release();
    if (Kest::UIManager* hud = Kest::UIManager::Instance(engine()))
        hud->LoadScene("MainMenu");
    else
        engine().scenes.LoadScene("MainMenu");
}

void PauseMenu::OpenOptions()
{
    OptionsScreen* options = Options.get();
    if (!options)
        return;
    if (engine::GameObject* panel = Panel.get())
        panel->SetActive(false);
    options->Open();
}

void PauseMenu::ShowMenu()
{
    if (!paused_)
        return;
    const OptionsScreen* options = Options.get();
    // A repeated Pause also gets here, so an open options screen keeps the menu hidden.
    if (engine::GameObject* panel = Panel.get())
        panel->SetActive(!(options && options->isOpen()));
}

void PauseMenu::Update()
{
    // The sound's pause is one flag for everyone: an ad window closing under the menu clears it.
    if (paused_)
        engine().audio.pause = true;
}

void PauseMenu::OnApplicationFocus(bool focused)
{
    if (!focused)
        Pause();
}

void PauseMenu::OnDisable()
{
    // Without this check, disabling an unpaused menu would clear the sound pause and the cursor
    // wish.
    if (paused_)
        Release();
}

// --- helpers ---

void PauseMenu::Release()
{
    paused_ = false;
    engine().timeControl.Release(*this);
    engine().audio.pause = false;
    engine().desktop.cursorWanted = false;
    if (OptionsScreen* options = Options.get(); options && options->isOpen()) {
        if (engine::GameObject* panel = options->Panel.get())
            panel->SetActive(false);
    }
    if (engine::GameObject* panel = Panel.get())
        panel->SetActive(false);
}

void PauseMenu::describe(engine::TypeBuilder<PauseMenu>& type)
{
    type.field("Panel", &PauseMenu::Panel).field("Options", &PauseMenu::Options);
    type.operation("Pause", &PauseMenu::Pause)
        .operation("Resume", &PauseMenu::Resume)
        .operation("RestartLevel", &PauseMenu::RestartLevel)
        .operation("MainMenu", &PauseMenu::MainMenu)
        .operation("OpenOptions", &PauseMenu::OpenOptions)
        .operation("ShowMenu", &PauseMenu::ShowMenu);
}
