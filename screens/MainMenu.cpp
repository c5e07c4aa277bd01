/*
 * Prepares the menu from stored preferences and the current volume, then answers its buttons.
 * Start sets the visible state once; most other operations are short and pass the work to
 * ScreenCalls, the preference store or the scene system. SceneLoad runs a routine that holds the
 * loading screen for a real-time wait before the asynchronous load, while ReturntoMainmenu loads
 * its scene directly, without that screen.
 */
#include "screens/MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/LoadingProgress.h"
#include "screens/ScreenCalls.h"

void MainMenu::SceneLoad(const std::string& scene)
{
    StartRoutine(LoadRoutine(scene));
}

void MainMenu::Sound(float value)
{
    // Start reads this same value to choose the sound face, so no separate on/off flag is kept
    // here.
    engine().audio.volume = value;
}

void MainMenu::SelectCharacter(int index)
{
    engine().preferences().SetInt("Character", index);
}

void MainMenu::PressButton()
{
    ScreenCalls::PlayClick(*this, ButtonSound);
}

void MainMenu::ReturntoMainmenu()
{
    engine().scenes.LoadScene("MainMenu");
}

void MainMenu::RateUs()
{
    ScreenCalls::ShowRating(engine());
}

void MainMenu::MoreGames()
{
    ScreenCalls::MoreGames(engine());
}

void MainMenu::RateUsWithLink()
{
    ScreenCalls::OpenLink(engine(), RateUsLink);
}

void MainMenu::MoreGamesWithLink()
{
    ScreenCalls::OpenLink(engine(), MoreGamesLink);
}

void MainMenu::PrivacyPolicyWithLink()
{
    ScreenCalls::OpenLink(engine(), PrivacyPolicyLink);
}

void MainMenu::Open_PrivacyPolicy()
{
    // Read at each press, so a change of "AmazonAds" takes effect without reloading the menu.
    const bool alternate = engine().preferences().GetInt("AmazonAds") != 0;
    ScreenCalls::OpenLink(engine(), alternate ? AlternatePrivacyPolicy : DefaultPrivacyPolicy);
}

void MainMenu::ShowAdds()
{
    ScreenCalls::ShowAds(engine());
}

void MainMenu::GoogleAnalytic(const std::string& Msg)
{
    ScreenCalls::LogScreen(engine(), Msg, "Analytic Error");
}

void MainMenu::DeviceChecker() {}

void MainMenu::Start()
{
    if (engine::GameObject* music = engine().FindWithTag("BGM")) {
        if (auto* source = music->GetComponent<engine::AudioSource>())
            source->mute = false;
    }
    engine::PreferenceStore& keys = engine().preferences();
    // Only a zero is replaced, so a value already stored survives later visits to the menu.
    if (keys.GetInt("NewGame") == 0)
        keys.SetInt("NewGame", 1);
    // Only a volume of exactly 0 counts as off; 0.01 still shows the SoundOn object.
    const bool soundOn = engine().audio.volume != 0.0f;
    if (SoundOff)
        SoundOff->SetActive(!soundOn);
    if (SoundOn)
        SoundOn->SetActive(soundOn);
    // Only the value 1 means done. Until then the panel shows and the play button's image is
    // disabled; the Button component itself is left as it was.
    const bool tutorialDone = keys.GetInt("Tutorial") == 1;
    if (tutorailPanel)
        tutorailPanel->SetActive(!tutorialDone);
    if (engine::Button* play = PlayButton.get()) {
        if (auto* image = play->GetComponent<engine::Image>())
            image->setEnabled(tutorialDone);
    }
    // The level selection overwrites this key with the length of its own button list when it
    // starts.
    keys.SetInt("TotalLevels", kTotalLevels);
}

// The name is a copy because the routine reads it after the wait, when the caller's string may no
// longer exist.
engine::Routine MainMenu::LoadRoutine(std::string scene)
{
    if (Loading)
        Loading->SetActive(true);
    if (LoadingProgress* bar = LoadingProgress::Of(Loading.get()))
        bar->Begin(kLoadingSeconds);
    co_await engine::WaitForSecondsRealtime{kLoadingSeconds};
    operation = engine().scenes.LoadSceneAsync(scene);
    // The bar is looked up again instead of being kept from before the wait, so a loading object
    // destroyed in the meantime is not reached through an old pointer.
    if (LoadingProgress* bar = LoadingProgress::Of(Loading.get()))
        bar->Track(operation);
    while (!operation->isDone)
        co_await engine::NextFrame{};
}

void MainMenu::describe(engine::TypeBuilder<MainMenu>& type)
{
    type.field("RateUsLink", &MainMenu::RateUsLink)
        .field("MoreGamesLink", &MainMenu::MoreGamesLink)
        .field("PrivacyPolicyLink", &MainMenu::PrivacyPolicyLink)
        .field("DefaultPrivacyPolicy", &MainMenu::DefaultPrivacyPolicy)
        .field("AlternatePrivacyPolicy", &MainMenu::AlternatePrivacyPolicy)
        .field("Loading", &MainMenu::Loading)
        .field("ButtonSound", &MainMenu::ButtonSound)
        .field("SoundOn", &MainMenu::SoundOn)
        .field("SoundOff", &MainMenu::SoundOff)
        .field("tutorailPanel", &MainMenu::tutorailPanel)
        .field("PlayButton", &MainMenu::PlayButton);
    type.operation("SceneLoad", &MainMenu::SceneLoad)
        .operation("Sound", &MainMenu::Sound)
        .operation("SelectCharacter", &MainMenu::SelectCharacter)
        .operation("PressButton", &MainMenu::PressButton)
        .operation("ReturntoMainmenu", &MainMenu::ReturntoMainmenu)
        .operation("RateUs", &MainMenu::RateUs)
        .operation("MoreGames", &MainMenu::MoreGames)
        .operation("RateUsWithLink", &MainMenu::RateUsWithLink)
        .operation("MoreGamesWithLink", &MainMenu::MoreGamesWithLink)
        .operation("PrivacyPolicyWithLink", &MainMenu::PrivacyPolicyWithLink)
        .operation("Open_PrivacyPolicy", &MainMenu::Open_PrivacyPolicy)
        .operation("ShowAdds", &MainMenu::ShowAdds)
        .operation("GoogleAnalytic", &MainMenu::GoogleAnalytic)
        .operation("DeviceChecker", &MainMenu::DeviceChecker);
}
