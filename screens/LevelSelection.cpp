/*
 * Opens the level buttons from stored progress and leads the player into a level. Start reads the
 * preferences and sets the buttons, hints and best-result labels from them; nothing here refreshes
 * them later. playLevel and SceneLoad both end in LoadRoutine, which waits in real time, starts
 * the asynchronous load and polls it each frame. The progress bar only mirrors those stages, and
 * the routine runs without one.
 */
#include "screens/LevelSelection.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "save/LevelBests.h"
#include "screens/LoadingProgress.h"
#include "screens/ScreenCalls.h"

void LevelSelection::playLevel(int levelNumber)
{
    // The scene load carries only a scene name, so the chosen level travels through the preference
    // store and is written first.
    engine().preferences().SetInt("Activity", levelNumber);
    StartRoutine(LoadRoutine("Gameplay"));
}

void LevelSelection::SceneLoad(const std::string& scene)
{
    StartRoutine(LoadRoutine(scene));
}

void LevelSelection::returntoMainmenu()
{
    engine().scenes.LoadScene("MainMenu");
}

void LevelSelection::RateUs()
{
    ScreenCalls::ShowRating(engine());
}

void LevelSelection::RateUsWithLink()
{
    ScreenCalls::OpenLink(engine(), RateUsLink);
}

void LevelSelection::PressButton()
{
    ScreenCalls::PlayClick(*this, ButtonSound);
}

void LevelSelection::ShowAdds()
{
    ScreenCalls::ShowAds(engine());
}

void LevelSelection::Start()
{
    engine::PreferenceStore& keys = engine().preferences();
    // This count comes from the buttons in the scene and replaces whatever "TotalLevels" held,
    // including the number the main menu writes.
    keys.SetInt("TotalLevels", static_cast<int>(levels.size()));
    LevelUnlockNum = keys.GetInt("UnlockLevel");
    engine::Debug& log = engine().debug;
    log.Log(std::to_string(LevelUnlockNum));
    log.Log("ulocked Level: " + std::to_string(LevelUnlockNum));
    log.Log(std::to_string(keys.GetInt("UnlockLevel")) + " " + std::to_string(LevelUnlockNum));
    const int last = static_cast<int>(levels.size()) - 1;
    // "UnlockLevel" is the highest open index, not a count: 2 opens levels 0, 1 and 2. A value
    // past the list stops at the last button, and a negative value or an empty list opens none.
    for (int i = 0; i <= LevelUnlockNum && i <= last; ++i) {
        if (engine::Button* button = levels[static_cast<std::size_t>(i)].get())
            Unlock(*button);
    }
    if (tutorailPanel)
        tutorailPanel->SetActive(keys.GetInt("Tutorial") != 1);
    if (firstLevelHint)
        firstLevelHint->SetActive(LevelUnlockNum <= 0 && !levels.empty());
    ShowBests();
}

engine::Routine LevelSelection::LoadRoutine(std::string scene)
{
    if (Loading)
        Loading->SetActive(true);
    if (LoadingProgress* bar = LoadingProgress::Of(Loading.get()))
        bar->Begin(kLoadingSeconds);
    co_await engine::WaitForSecondsRealtime{kLoadingSeconds};
    operation = engine().scenes.LoadSceneAsync(scene);
    if (LoadingProgress* bar = LoadingProgress::Of(Loading.get()))
        bar->Track(operation);
    // ShowAdds comes after the wait, so it still runs once on the frame that finds the load done.
    while (!operation->isDone) {
        co_await engine::NextFrame{};
        ShowAdds();
    }
}

void LevelSelection::Unlock(engine::Button& button)
{
    button.interactable = true;
    engine::GameObject& faces = button.gameObject();
    // With fewer than two children there are no faces to swap; the button still becomes usable.
    if (faces.childCount() >= 2) {
        faces.GetChild(0).SetActive(false);
        faces.GetChild(1).SetActive(true);
    }
}

void LevelSelection::ShowBests()
{
    engine::PreferenceStore& keys = engine().preferences();
    for (std::size_t level = 0; level < bestTexts.size(); ++level) {
        engine::Text* label = bestTexts[level].get();
        if (!label)
            continue;
        const int best = LevelBests::Read(keys, static_cast<int>(level));
        // Stays empty for a level without a best, which clears the label.
        char line[48] = "";
        // Times are in milliseconds, rounded to a tenth by adding 50 first so that the carry
        // reaches the seconds: 12960 becomes 13010 and prints as 13.0 s.
        if (best > 0 && LevelBests::MeasureOf(static_cast<int>(level)) == LevelBests::Measure::Time)
            std::snprintf(line, sizeof line, "Best: %d.%d s", (best + 50) / 1000, (best + 50) % 1000 / 100);
        else if (best > 0)
            std::snprintf(line, sizeof line, "Best: %d strike%s", best, best == 1 ? "" : "s");
        label->text = line;
    }
}

void LevelSelection::describe(engine::TypeBuilder<LevelSelection>& type)
{
    type.field("RateUsLink", &LevelSelection::RateUsLink)
        .field("Loading", &LevelSelection::Loading)
        .field("ButtonSound", &LevelSelection::ButtonSound)
        .field("levels", &LevelSelection::levels)
        .field("tutorailPanel", &LevelSelection::tutorailPanel)
        .field("bestTexts", &LevelSelection::bestTexts)
        .field("firstLevelHint", &LevelSelection::firstLevelHint);
    type.operation("playLevel", &LevelSelection::playLevel)
        .operation("SceneLoad", &LevelSelection::SceneLoad)
        .operation("returntoMainmenu", &LevelSelection::returntoMainmenu)
        .operation("RateUs", &LevelSelection::RateUs)
        .operation("RateUsWithLink", &LevelSelection::RateUsWithLink)
        .operation("PressButton", &LevelSelection::PressButton)
        .operation("ShowAdds", &LevelSelection::ShowAdds);
}
