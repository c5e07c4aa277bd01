/*
 * Drives the game's scene changes frame by frame: from the splash to the menu, from the level
 * start screen to gameplay, and the environment scene added to a running gameplay scene. The
 * fixture writes the scenes that are loaded by name, and each test then loads its own starting
 * scene and counts frames from there. A typical check runs to just before a change is due,
 * confirms that nothing has happened, and then allows a few more frames for it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screens/EnvironmentSceneLoadManager.h"
#include "screens/Loading.h"
#include "tests/screens/ScreensWorld.h"

namespace {

struct SceneFlow : ::testing::Test {
    ScreensWorld world;

    SceneFlow()
    {
        world.WriteScene("MainMenu", R"({"objects": [{"name": "MenuRoot"}]})");
        world.WriteScene("Gameplay", R"({"objects": [{"name": "GameplayRoot"}]})");
    }
    // Runs no frame itself, so the frame counts in the tests start from the load. A failed
    // assertion ends only this helper, not the test.
    void Load(const std::string& name, const std::string& json)
    {
        ASSERT_TRUE(world.Load(name, json)) << world.lastError;
    }
};

}  // namespace

TEST_F(SceneFlow, TheSplashStaysTenSecondsOfGameTimeThenOpensTheMenu)
{
    Load("Splash", R"({"objects": [{"name": "Splash", "components": [{"type": "Splash"}]}]})");
    // Set to another value first, so that the -1 expected after one frame can only come from the
    // running scene.
    world.engine.time.sleepTimeout = -2;
    world.engine.time.timeScale = 0.5f;  // ten seconds of game time take twenty of real time
    world.Frames(1);
    EXPECT_EQ(world.engine.time.sleepTimeout, -1);
    // With the frame above this makes 1199 frames: 19.98 s of real time, or 9.99 s of game time at
    // half speed, just short of the ten seconds.
    world.Frames(60 * 20 - 2);
    EXPECT_EQ(world.SceneName(), "Splash");
    EXPECT_LT(world.FramesUntil([&] { return world.SceneName() == "MainMenu"; }), 10);
}

// A press opens the menu at once from the splash's first second on; one in that second is dropped
// (not kept for later), and without any the splash keeps its ten seconds.
struct SplashPress {
    const char* name;
    int atFrame;   // the frame the press comes before
    int menuFrom;  // the frame the menu has loaded by, at the latest
    void (*press)(engine::Engine&);
};

void PrintTo(const SplashPress& c, std::ostream* out) { *out << c.name; }

struct SplashSkip : SceneFlow, ::testing::WithParamInterface<SplashPress> {};

TEST_P(SplashSkip, APressAfterTheFirstSecondOpensTheMenu)
{
    const SplashPress& c = GetParam();
    Load("Splash", R"({"objects": [{"name": "Splash", "components": [{"type": "Splash"}]}]})");
    world.Frames(c.atFrame - 1);
    c.press(world.engine);
    world.engine.desktop.Latch();
    world.Frames(1);
    // Both inputs are released whichever was pressed, so the press lasts one frame. In the case of
    // the early key, only a press kept for later could then open the menu ahead of time.
    world.engine.desktop.SetMouseButtonHeld(0, false);
    world.engine.desktop.SetKeyHeld("space", false);
    world.engine.desktop.Latch();
    // Frames are counted from the load: atFrame have run by now, and the rest are added. The
    // result must lie in the twelve frames ending at menuFrom, for example 64 to 75 for the key at
    // frame 70.
    const int frames = c.atFrame + world.FramesUntil([&] { return world.SceneName() == "MainMenu"; });
    EXPECT_LE(frames, c.menuFrom);
    EXPECT_GT(frames, c.menuFrom - 12);
}

// Frames 70, 120 and 300 lie past the first second, so the menu follows within five frames. Frame
// 50 is at 0.83 s, so that press is dropped and the menu comes after the full 600 frames.
INSTANTIATE_TEST_SUITE_P(
    Presses, SplashSkip,
    ::testing::Values(
        SplashPress{"AKeyAfterOneSecond", 70, 75, [](engine::Engine& e) { e.desktop.SetKeyHeld("space", true); }},
        SplashPress{"AClickAfterTwoSeconds", 120, 125, [](engine::Engine& e) { e.desktop.SetMouseButtonHeld(0, true); }},
        SplashPress{"AGamepadButton", 300, 305, [](engine::Engine& e) { e.input.PressButton("Jump"); }},
        SplashPress{"AKeyInTheFirstSecond", 50, 605, [](engine::Engine& e) { e.desktop.SetKeyHeld("space", true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFlow, TheLevelStartScreenShowsTheAdNoticeAsksOnceThenLoadsAfterItsRealTimeWait)
{
    Load("Start", R"({"objects": [{"name": "Loader", "components": [{"type": "Loading", "fields": {
        "AdText": {"ref": "/Loader/Panel/Ad"}, "LoadingText": {"ref": "/Loader/Panel/Text"},
        "LoadingPanel": {"ref": "/Loader/Panel"}}}],
        "children": [{"name": "Panel", "active": false, "children": [{"name": "Ad", "active": false}, {"name": "Text"}]}]}]})");
    world.Find("/Loader")->GetComponent<Loading>()->playLevel(2);
    EXPECT_EQ(world.Key("Activity"), 2);
    EXPECT_TRUE(world.Active("/Loader/Panel"));
    EXPECT_TRUE(world.Active("/Loader/Panel/Ad"));
    EXPECT_FALSE(world.Active("/Loader/Panel/Text"));
    world.Frames(59);
    EXPECT_EQ(world.log->Count("Ads Error"), 0);
    // Crosses the one-second mark: 59 frames are 0.98 s and 61 are 1.02 s. In between, the ad is
    // requested and the notice gives way to the loading text.
    world.Frames(2);
    EXPECT_EQ(world.log->Count("Ads Error"), 1);
    EXPECT_FALSE(world.Active("/Loader/Panel/Ad"));
    EXPECT_TRUE(world.Active("/Loader/Panel/Text"));
    // Now at 209 frames, or 3.48 s. One second of notice and 2.5 s of waiting end at frame 210, so
    // the scene must not have changed yet.
    world.Frames(148);
    EXPECT_EQ(world.SceneName(), "Start");
    EXPECT_LT(world.FramesUntil([&] { return world.SceneName() == "Gameplay"; }), 10);
    EXPECT_EQ(world.log->Count("Ads Error"), 1);
}

// The gameplay scene's loader adds the environment, and starts the activity sequence only once a
// game manager is among the loaded objects.
struct EnvironmentLoad : SceneFlow {
    // Loads the gameplay scene only. Each test must write the Environment scene first, because the
    // loader asks for it by name.
    void LoadGameplay()
    {
        Load("Gameplay", R"({"objects": [
          {"name": "Activities", "components": [{"type": "Kest::ActivityManager", "fields": {
             "InitFromGameManager": false,
             "Activity": [{"LevelIndex": 0, "m_Activity": {"ref": "/Activities/Level0"}},
                          {"LevelIndex": 1, "m_Activity": {"ref": "/Activities/Level1"}}]}}],
           "children": [{"name": "Level0", "components": [{"type": "Kest::Activity"}]},
                        {"name": "Level1", "components": [{"type": "Kest::Activity"}]}]},
          {"name": "Loader", "components": [{"type": "Kest::EnvironmentSceneLoadManager", "fields": {
             "SceneName": "Environment", "Loading": {"ref": "/Loader/Loading"}}}],
           "children": [{"name": "Loading", "active": false}]}]})");
    }
};

TEST_F(EnvironmentLoad, TheEnvironmentIsAddedThenTheLevelsActivityStarts)
{
    world.WriteScene("Environment", R"({"objects": [{"name": "Ground"}, {"name": "Manager",
        "components": [{"type": "Kest::GameManager"}]}]})");
    world.SetKey("Activity", 1);
    LoadGameplay();
    world.engine.time.timeScale = 0.3f;
    // This is 0.02 * 0.3, the normal step scaled like the time. Both values have to be reset, or
    // physics would keep the short step at full speed.
    world.engine.time.fixedDeltaTime = 0.006f;  // as a strike's slow motion leaves them
    world.Frames(1);
    EXPECT_EQ(world.engine.time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(world.engine.time.fixedDeltaTime, 0.02f) << "no slow-motion physics step at full speed";
    EXPECT_TRUE(world.Active("/Loader/Loading"));
    EXPECT_LT(world.FramesUntil([&] { return world.Active("/Activities/Level1"); }), 10);
    EXPECT_FALSE(world.Active("/Activities/Level0"));
    EXPECT_FALSE(world.Active("/Loader/Loading"));
    EXPECT_NE(world.engine.scenes.GetSceneByName("Gameplay"), nullptr);  // added, not replaced
    EXPECT_NE(world.Find("/Ground"), nullptr);
    EXPECT_EQ(Kest::EnvironmentSceneLoadManager::Instance(world.engine),
              world.Find("/Loader")->GetComponent<Kest::EnvironmentSceneLoadManager>());
}

TEST_F(EnvironmentLoad, WithNoGameManagerYetTheLoadingScreenStaysAndTheActivitiesWait)
{
    // This environment has no game manager, so its arrival alone must not start the activities.
    // The manager comes later from a third scene, which shows that the loader keeps looking after
    // its own load has finished.
    world.WriteScene("Environment", R"({"objects": [{"name": "Ground"}]})");
    world.WriteScene("Managers", R"({"objects": [{"name": "Manager", "components": [{"type": "Kest::GameManager"}]}]})");
    LoadGameplay();
    world.Frames(30);
    EXPECT_NE(world.Find("/Ground"), nullptr);
    EXPECT_TRUE(world.Active("/Loader/Loading"));
    EXPECT_FALSE(world.Active("/Activities/Level0"));
    world.engine.scenes.LoadSceneAsync("Managers", engine::LoadSceneMode::Additive);
    EXPECT_LT(world.FramesUntil([&] { return world.Active("/Activities/Level0"); }), 10);
    EXPECT_FALSE(world.Active("/Loader/Loading"));
}
