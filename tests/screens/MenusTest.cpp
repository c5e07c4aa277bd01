/*
 * Builds one menu scene as JSON, loads it into a simulated engine and checks what the main menu
 * and the level selection do to objects, stored keys, the log and the current scene. MenuScene()
 * supplies the scene, and the Menus fixture loads it and runs one frame so that the components
 * start. Keys that shape the opened screen must be set before Open(), because the results are read
 * right after that frame. Waits are checked as frame counts at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/services/RecordingLinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/LevelSelection.h"
#include "screens/MainMenu.h"
#include "tests/screens/ScreensWorld.h"

namespace {

// The menu scene: the main menu with its faces and tutorial panel, and a level selection with
// five locked level buttons (child 0 locked face, child 1 unlocked face).
std::string MenuScene(bool levelSelectionActive)
{
    // The three lists grow together, so entry i of each belongs to level i: the tile, the
    // reference to it and the reference to its best text. The same index is the argument its
    // button passes to playLevel.
    std::string levels;
    std::string refs;
    std::string bests;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Level" + std::to_string(i);
        // A tile starts locked, with its button not interactable and Unlocked inactive, so an open
        // tile seen by a test is the work of LevelSelection. The comma goes before each entry but
        // the first, which keeps the arrays valid JSON.
        levels += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [{"type": "Button",
            "fields": {"interactable": false, "onClick": [{"target": "/Menu/Levels", "call": "playLevel", "arg": )" +
                  std::to_string(i) + R"(}]}}], "children": [{"name": "Locked"}, {"name": "Unlocked", "active": false,
                  "children": [{"name": "Best", "components": [{"type": "Text"}]}]}]})";
        refs += std::string(i ? "," : "") + R"({"ref": "/Menu/Levels/)" + name + R"("})";
        bests += std::string(i ? "," : "") + R"({"ref": "/Menu/Levels/)" + name + R"(/Unlocked/Best", "component": "Text"})";
    }
    // Music starts muted, so a test that finds it unmuted knows the menu did it. MainMenu and
    // LevelSelection share the /Menu/Loading panel but have separate tutorial panels.
    return R"({"objects": [
      {"name": "Music", "tag": "BGM", "components": [{"type": "AudioSource", "fields": {"mute": true}}]},
      {"name": "Menu", "components": [
         {"type": "MainMenu", "fields": {"Loading": {"ref": "/Menu/Loading"}, "SoundOn": {"ref": "/Menu/SoundOn"},
           "SoundOff": {"ref": "/Menu/SoundOff"}, "tutorailPanel": {"ref": "/Menu/Tutorial"},
           "PlayButton": {"ref": "/Menu/Play"}, "ButtonSound": "click",
           "DefaultPrivacyPolicy": "https://example.org/p", "AlternatePrivacyPolicy": "https://example.org/alt"}},
         {"type": "AudioSource"}],
       "children": [
         {"name": "SoundOn"}, {"name": "SoundOff"}, {"name": "Tutorial", "active": false},
         {"name": "Play", "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "Loading", "active": false, "components": [{"type": "LoadingProgress", "fields": {
            "Fill": {"ref": "/Menu/Loading/Fill", "component": "Image"}, "Label": {"ref": "/Menu/Loading/Text", "component": "Text"}}}],
          "children": [{"name": "Fill", "components": [{"type": "Image"}]}, {"name": "Text", "components": [{"type": "Text"}]}]},
         {"name": "Levels", "active": )" +
           std::string(levelSelectionActive ? "true" : "false") + R"(, "components": [{"type": "LevelSelection",
            "fields": {"Loading": {"ref": "/Menu/Loading"}, "tutorailPanel": {"ref": "/Menu/Levels/Tutorial"},
                       "firstLevelHint": {"ref": "/Menu/Levels/FirstLevel"},
                       "levels": [)" + refs + R"(], "bestTexts": [)" + bests + R"(]}}],
          "children": [{"name": "Tutorial", "active": false}, {"name": "FirstLevel", "active": false}, )" + levels + R"(]}]}]})";
}

struct Menus : ::testing::Test {
    ScreensWorld world;

    Menus() { world.WriteScene("Gameplay", R"({"objects": [{"name": "GameplayRoot"}]})"); }
    // The one frame lets the components start before a test looks at them. A failed ASSERT_TRUE
    // leaves only this function; the calling test carries on.
    void Open(bool levelSelectionActive = false)
    {
        ASSERT_TRUE(world.Load("MainMenu", MenuScene(levelSelectionActive))) << world.lastError;
        world.Frames(1);
    }
    // Reports a mismatch between the button and its two faces, then returns the button's flag.
    // Active() also takes the parents into account, so this needs Open(true): under an inactive
    // level selection no tile's faces could count as open.
    bool Unlocked(int level)
    {
        auto* button = world.Find("/Menu/Levels/Level" + std::to_string(level))->GetComponent<engine::Button>();
        const bool faces = !world.Active("/Menu/Levels/Level" + std::to_string(level) + "/Locked") &&
                           world.Active("/Menu/Levels/Level" + std::to_string(level) + "/Unlocked");
        EXPECT_EQ(button->interactable, faces) << "level " << level << " has the faces of the other state";
        return button->interactable;
    }
};

}  // namespace

// No key is set before Open(), which makes this a first launch. The level count is expected even
// though the level selection is inactive here.
TEST_F(Menus, AFirstLaunchShowsTheTutorialHidesThePlayImageAndStoresTheLevelCount)
{
    Open();
    EXPECT_EQ(world.Key("NewGame"), 1);
    EXPECT_EQ(world.Key("TotalLevels"), 5);
    EXPECT_TRUE(world.Active("/Menu/Tutorial"));
    EXPECT_FALSE(world.Find("/Menu/Play")->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(world.Find("/Music")->GetComponent<engine::AudioSource>()->mute);
    EXPECT_TRUE(world.Active("/Menu/SoundOn"));
    EXPECT_FALSE(world.Active("/Menu/SoundOff"));
}

TEST_F(Menus, AfterGameplayOnceTheMenuShowsPlayAndNoTutorial)
{
    world.SetKey("Tutorial", 1);
    world.SetKey("NewGame", 1);
    world.engine.audio.volume = 0.0f;
    Open();
    EXPECT_FALSE(world.Active("/Menu/Tutorial"));
    EXPECT_TRUE(world.Find("/Menu/Play")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(world.Active("/Menu/SoundOff"));
    EXPECT_FALSE(world.Active("/Menu/SoundOn"));
}

TEST_F(Menus, SoundSelectCharacterAndTheClickSoundActOnTheEngine)
{
    Open();
    MainMenu& menu = *world.Find("/Menu")->GetComponent<MainMenu>();
    menu.Sound(0.0f);
    EXPECT_EQ(world.engine.audio.volume, 0.0f);
    menu.SelectCharacter(3);
    EXPECT_EQ(world.Key("Character"), 3);
    menu.PressButton();
    auto* source = world.Find("/Menu")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_EQ(source->lastOneShot().clip, "click");
    menu.ButtonSound.clear();
    menu.PressButton();
    EXPECT_EQ(source->oneShotCount(), 1);  // no clip: silent
}

TEST_F(Menus, TheFacadesAbsenceIsLoggedAndTheMenuCarriesOn)
{
    Open();
    MainMenu& menu = *world.Find("/Menu")->GetComponent<MainMenu>();
    // The scene holds no ads or analytics facade. Each of these three calls must log one "Ads
    // Error" and return normally, which gives the count of 3.
    menu.ShowAdds();
    menu.RateUs();
    menu.MoreGames();
    EXPECT_EQ(world.log->Count("Ads Error"), 3);
    menu.GoogleAnalytic("MainMenu");
    EXPECT_TRUE(world.log->Contains("Analytic Error"));
    EXPECT_FALSE(world.log->Contains("MainMenu"));  // the screen name is written only once it is sent
}

struct UnlockCase {
    int unlockLevel;
    int tutorial;
    int firstLocked;  // 5: none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnlockCase.
void PrintTo(const UnlockCase& c, std::ostream* out)
{
    *out << "UnlockLevel " << c.unlockLevel << ", Tutorial " << c.tutorial;
}

struct LevelUnlocks : Menus, ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlocks, ButtonsUpToUnlockLevelOpenAndTheRestStayLocked)
{
    const UnlockCase c = GetParam();
    world.SetKey("UnlockLevel", c.unlockLevel);
    world.SetKey("Tutorial", c.tutorial);
    Open(true);
    // Levels 0 to UnlockLevel are open: with UnlockLevel 2, firstLocked is 3, so 0, 1 and 2 must
    // be open and 3 and 4 locked.
    for (int level = 0; level < 5; ++level)
        EXPECT_EQ(Unlocked(level), level < c.firstLocked) << "level " << level;
    EXPECT_EQ(world.Key("TotalLevels"), 5);
    EXPECT_EQ(world.Active("/Menu/Levels/Tutorial"), c.tutorial != 1);
    // The log carries the stored number as it is, not cut to the level count: 9 must give "ulocked
    // Level: 9" and "9 9". The wording is compared literally.
    const std::string n = std::to_string(c.unlockLevel);
    EXPECT_TRUE(world.log->Contains(n));
    EXPECT_TRUE(world.log->Contains("ulocked Level: " + n));
    EXPECT_TRUE(world.log->Contains(n + " " + n));
}

// The rows cover the edges: 0 still opens the first level, 4 opens exactly up to the last, and 5
// and 9 lie past the last index yet open the same five.
INSTANTIATE_TEST_SUITE_P(Menus, LevelUnlocks,
                         ::testing::Values(UnlockCase{0, 0, 1}, UnlockCase{2, 1, 3}, UnlockCase{4, 1, 5},
                                           UnlockCase{5, 0, 5}, UnlockCase{9, 1, 5}));

TEST_F(Menus, ALevelButtonStoresTheLevelAndLoadsGameplayAfterTheLoadingScreenAskingForAdsMeanwhile)
{
    world.SetKey("UnlockLevel", 4);
    Open(true);
    ASSERT_TRUE(world.Find("/Menu/Levels/Level3")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(world.Key("Activity"), 3);
    EXPECT_TRUE(world.Active("/Menu/Loading"));
    world.Frames(140);  // 2.33 s of real time: still the loading screen
    EXPECT_EQ(world.SceneName(), "MainMenu");
    EXPECT_EQ(world.log->Count("Ads Error"), 0);
    // The 2.5 s wait is 150 frames and 140 have passed, so the change is due soon. If it never
    // came, FramesUntil() would return its limit of 2000 and fail the next check.
    const int frames = world.FramesUntil([&] { return world.SceneName() == "Gameplay"; });
    EXPECT_LT(frames, 30);
    EXPECT_GE(world.log->Count("Ads Error"), 1);  // one request per frame while the load ran
}

TEST_F(Menus, TheMenuLoadingScreenWaitsInRealTimeEvenWhenTimeStands)
{
    Open();
    world.engine.time.timeScale = 0.0f;
    world.Find("/Menu")->GetComponent<MainMenu>()->SceneLoad("Gameplay");
    EXPECT_TRUE(world.Active("/Menu/Loading"));
    // 149 frames are 2.48 s, just short of the wait. With the time scale at 0, a wait counted in
    // game time would never end.
    world.Frames(149);
    EXPECT_EQ(world.SceneName(), "MainMenu");
    EXPECT_LT(world.FramesUntil([&] { return world.SceneName() == "Gameplay"; }), 30);
    EXPECT_EQ(world.log->Count("Ads Error"), 0);  // the main menu asks for no ads while it loads
}

TEST_F(Menus, LinksOpenTheirAddressesAndThePrivacyPageFollowsTheAlternateStoreSwitch)
{
    Open();
    auto opener = std::make_unique<engine::RecordingLinkOpener>();
    // Taken before the pointer is moved into the engine. The move passes on ownership but leaves
    // the opener at the same address, so its record stays readable here.
    engine::RecordingLinkOpener& links = *opener;
    world.engine.SetLinkOpener(std::move(opener));
    MainMenu& menu = *world.Find("/Menu")->GetComponent<MainMenu>();
    menu.Open_PrivacyPolicy();
    // Set after Open(), so the second call shows that the key is read on each call and not once at
    // the start.
    world.SetKey("AmazonAds", 2);
    menu.Open_PrivacyPolicy();
    menu.RateUsLink = "file:///etc/passwd";
    menu.RateUsWithLink();  // refused: not a web link
    EXPECT_EQ(links.opened, (std::vector<std::string>{"https://example.org/p", "https://example.org/alt"}));
}

namespace {

// A level tile's best as LevelSelection writes it ("" while it has none).
std::string BestOn(ScreensWorld& world, int level)
{
    return world.Find("/Menu/Levels/Level" + std::to_string(level) + "/Unlocked/Best")->GetComponent<engine::Text>()->text;
}

}  // namespace

// The hint to start with the first level shows only while it is the only open one, whatever the
// tutorial key says; the tutorial panel keeps following that key.
TEST_F(Menus, TheFirstLevelHintShowsOnlyWhileLevelZeroIsTheOnlyOpenOne)
{
    // Each row is UnlockLevel, Tutorial and whether the hint shows. Rows (0, 1) and (1, 0) tell
    // the two panels apart: the first has only the hint, the second only the tutorial panel.
    for (const auto& [unlock, tutorial, hint] : {std::tuple{0, 0, true}, std::tuple{0, 1, true},
                                                  std::tuple{1, 0, false}, std::tuple{5, 0, false}}) {
        ScreensWorld fresh;
        fresh.SetKey("UnlockLevel", unlock);
        fresh.SetKey("Tutorial", tutorial);
        ASSERT_TRUE(fresh.Load("MainMenu", MenuScene(true))) << fresh.lastError;
        fresh.Frames(1);
        EXPECT_EQ(fresh.Active("/Menu/Levels/FirstLevel"), hint) << "UnlockLevel " << unlock << ", Tutorial " << tutorial;
        EXPECT_EQ(fresh.Active("/Menu/Levels/Tutorial"), tutorial != 1);
    }
}

TEST_F(Menus, OpenTilesShowTheirLevelsBestOnceThereIsOne)
{
    world.SetKey("UnlockLevel", 5);
    world.SetKey("BestStrikes0", 3);
    world.SetKey("BestStrikes3", 1);
    // Times are stored in milliseconds and shown in seconds with one decimal: 18449 becomes 18.4.
    world.SetKey("BestTime4", 18449);
    world.SetKey("BestTime2", 900);  // not a key of the game: level 2 keeps no best
    Open(true);
    EXPECT_EQ(BestOn(world, 0), "Best: 3 strikes");
    EXPECT_EQ(BestOn(world, 1), "");
    EXPECT_EQ(BestOn(world, 2), "");
    EXPECT_EQ(BestOn(world, 3), "Best: 1 strike");
    EXPECT_EQ(BestOn(world, 4), "Best: 18.4 s");
}

// The loading bar fills with the screen's 2.5 s wait (four fifths of it), then with the load, and
// the line under it says how far it is; the load itself still waits the full 2.5 s.
TEST_F(Menus, TheLoadingScreenShowsTheWaitAndTheLoadAsOneProgress)
{
    Open();
    world.Find("/Menu")->GetComponent<MainMenu>()->SceneLoad("Gameplay");
    auto* fill = world.Find("/Menu/Loading/Fill")->GetComponent<engine::Image>();
    auto* line = world.Find("/Menu/Loading/Text")->GetComponent<engine::Text>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    world.Frames(75);  // half the wait
    // 75 frames are 1.25 s, half of the wait, and half of its 0.8 share is 0.4.
    EXPECT_NEAR(fill->fillAmount, 0.4f, 0.01f);
    EXPECT_EQ(line->text, "Loading... 40%");
    // That makes 147 frames, or 2.45 s, which puts the bar at 2.45 / 2.5 * 0.8 = 0.784.
    world.Frames(72);
    EXPECT_EQ(world.SceneName(), "MainMenu");
    EXPECT_LT(fill->fillAmount, 0.8f);
    float last = fill->fillAmount;
    bool rose = true;
    const int frames = world.FramesUntil([&] {
        // The scene name is tested before the bar is read, because fill points into the menu scene
        // and must not be used once that scene is replaced.
        if (world.SceneName() != "MainMenu")
            return true;
        rose = rose && fill->fillAmount >= last;
        last = fill->fillAmount;
        return false;
    });
    EXPECT_LT(frames, 30);
    EXPECT_TRUE(rose) << "the bar never goes back";
    EXPECT_GT(last, 0.8f) << "the load's part showed before the menu went";
}
