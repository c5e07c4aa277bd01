/*
 * Plays the loading sequence of a level in one routine: ad notice, ad request, loading notice,
 * then the scene load. playLevel stores the level number before it starts the routine, while
 * SceneLoad starts it with a scene name alone. The two notices take turns, so the routine hides
 * one whenever it shows the other.
 */
#include "screens/Loading.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "screens/LoadingProgress.h"
#include "screens/ScreenCalls.h"

namespace {

// An unset object is skipped, so a screen may lack any of the three.
void Show(engine::Ref<engine::GameObject>& object, bool value)
{
    if (object)
        object->SetActive(value);
}

}  // namespace

void Loading::playLevel(int levelNumber)
{
    engine().preferences().SetInt("Activity", levelNumber);
    StartRoutine(LevelStart("Gameplay"));
}

void Loading::SceneLoad(const std::string& scene)
{
    StartRoutine(LevelStart(scene));
}

void Loading::ShowAdds()
{
    ScreenCalls::ShowAds(engine());
}

engine::Routine Loading::LevelStart(std::string scene)
{
    Show(LoadingPanel, true);
    Show(LoadingText, false);
    Show(AdText, true);
    co_await engine::WaitForSeconds{kAdNoticeSeconds};
    ShowAdds();
    Show(LoadingText, true);
    Show(AdText, false);
    // Begun here and not when the panel appears, so that the bar measures only the wait below and
    // not the ad notice before it.
    if (LoadingProgress* bar = LoadingProgress::Of(LoadingPanel.get()))
        bar->Begin(kLoadingSeconds);
    co_await engine::WaitForSecondsRealtime{kLoadingSeconds};
    operation = engine().scenes.LoadSceneAsync(scene);
    if (LoadingProgress* bar = LoadingProgress::Of(LoadingPanel.get()))
        bar->Track(operation);
    while (!operation->isDone)
        co_await engine::NextFrame{};
}

void Loading::describe(engine::TypeBuilder<Loading>& type)
{
    type.field("AdText", &Loading::AdText)
        .field("LoadingText", &Loading::LoadingText)
        .field("LoadingPanel", &Loading::LoadingPanel);
    type.operation("playLevel", &Loading::playLevel)
        .operation("SceneLoad", &Loading::SceneLoad)
        .operation("ShowAdds", &Loading::ShowAdds);
}
