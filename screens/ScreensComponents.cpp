/*
 * Ties each screen component type to the name it is registered under.
 */
#include "screens/ScreensComponents.h"

#include "engine/registry/ComponentRegistry.h"
#include "screens/EnvironmentSceneLoadManager.h"
#include "screens/LevelSelection.h"
#include "screens/Loading.h"
#include "screens/LoadingProgress.h"
#include "screens/MainMenu.h"
#include "screens/OptionsScreen.h"
#include "screens/PauseMenu.h"
#include "screens/Splash.h"
#include "screens/TouchControlButton.h"
#include "screens/UIManager.h"

void ScreensComponents::Register(engine::ComponentRegistry& registry)
{
    // The names are plain strings, so renaming a class leaves its registered name as it was. The
    // two types from the Kest namespace carry that prefix in their names, while the others are
    // registered without one.
    registry.Add<Kest::EnvironmentSceneLoadManager>("Kest::EnvironmentSceneLoadManager");
    registry.Add<LevelSelection>("LevelSelection");
    registry.Add<Loading>("Loading");
    registry.Add<LoadingProgress>("LoadingProgress");
    registry.Add<MainMenu>("MainMenu");
    registry.Add<OptionsScreen>("OptionsScreen");
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<Splash>("Splash");
    registry.Add<TouchControlButton>("TouchControlButton");
    registry.Add<Kest::UIManager>("Kest::UIManager");
}
