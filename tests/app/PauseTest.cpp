// The pause in the game's own Gameplay scene, through the input mapping as the window feeds it:
// Esc, the gamepad's Start and a lost window focus pause (game time and every sound stand still,
// the menu takes the focus); Esc or Start on the menu go on. And the mapping's part alone, on a
// small screen: Esc is the back button where a screen has one, and a mouse that Esc freed to
// pause is captured again when the game goes on.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "app/InputMapper.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/ScreensComponents.h"
#include "tests/app/PlayedGame.h"
#include "tests/app/SdlEvents.h"
#include "tests/support/TestWorld.h"

using namespace sdl_events;

namespace {

// A level of the game with the mixer run by hand, so that how far each sound got is exact.
struct PausedLevel : ::testing::Test, PlayedGame {
    engine::AudioMixer mixer;
    std::vector<float> mixed = std::vector<float>(2 * 4800);

    PausedLevel()
    {
        Start("Gameplay", 3);
        mixer.OpenManual();
        Frames(90);  // the environment is in and the level's briefing runs
    }
    void AfterFrame() override
    {
        mixer.Update(engine);
        mixer.Render(mixed.data(), 800);  // a frame's worth at 48 kHz
    }
    bool MenuShown() const { return Shown("/Pause/Panel"); }
    // The playing looped sources and where each is.
    std::vector<std::pair<const engine::AudioSource*, float>> Playing() const
    {
        std::vector<engine::AudioSource*> sources;
        engine.FindObjectsOfType(sources);
        std::vector<std::pair<const engine::AudioSource*, float>> playing;
        for (const engine::AudioSource* source : sources) {
            if (source->isPlaying() && source->loop)
                playing.emplace_back(source, source->time);
        }
        return playing;
    }
};

TEST_F(PausedLevel, EscStartAndALostFocusStopGameTimeAndSoundUntilTheMenuGoesOn)
{
    struct Case {
        const char* what;
        std::vector<SDL_Event> pause;
        std::vector<SDL_Event> resume;
    };
    const std::vector<Case> cases = {
        {"Esc, then Esc (the menu's back button)", {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)},
         {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)}},
        {"Start, then Start", {Pad(SDL_CONTROLLER_BUTTON_START, true), Pad(SDL_CONTROLLER_BUTTON_START, false)},
         {Pad(SDL_CONTROLLER_BUTTON_START, true), Pad(SDL_CONTROLLER_BUTTON_START, false)}},
        {"the window's focus lost, then Esc", {Window(SDL_WINDOWEVENT_FOCUS_LOST)},
         {Window(SDL_WINDOWEVENT_FOCUS_GAINED), Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(MenuShown());
        const auto running = Playing();
        ASSERT_FALSE(running.empty()) << "a level plays its loops";
        const double before = engine.time.time;
        Frames(10);
        EXPECT_GT(engine.time.time, before + 0.1);

        for (const SDL_Event& e : c.pause)
            mapper->Handle(e);
        Frames(2);
        ASSERT_TRUE(MenuShown());
        EXPECT_EQ(engine.time.timeScale, 0.0f);
        EXPECT_TRUE(engine.audio.pause);
        EXPECT_TRUE(engine.desktop.cursorWanted);
        const double pausedAt = engine.time.time;
        const auto held = Playing();
        Frames(60);
        EXPECT_EQ(engine.time.time, pausedAt) << "game time stands";
        for (const auto& [source, time] : held)
            EXPECT_EQ(source->time, time) << source->gameObject().path() << " holds its place";

        for (const SDL_Event& e : c.resume)
            mapper->Handle(e);
        Frames(2);
        EXPECT_FALSE(MenuShown());
        EXPECT_EQ(engine.time.timeScale, 1.0f);
        EXPECT_FALSE(engine.audio.pause);
        EXPECT_FALSE(engine.desktop.cursorWanted);
        Frames(30);
        EXPECT_GT(engine.time.time, pausedAt + 0.4);
        const auto after = Playing();
        bool moved = false;
        for (const auto& [source, time] : after) {
            for (const auto& [was, then] : held)
                moved = moved || (was == source && time != then);
        }
        EXPECT_TRUE(moved) << "the sounds go on";
    }
}

TEST_F(PausedLevel, TheArrowsAndEnterOpenTheOptionsAndEscGoesBackAStepAtATime)
{
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(MenuShown());
    // Down twice, then Enter: Options, which replaces the menu with the options screen.
    for (int i = 0; i < 3; ++i)  // the first move only shows the focus
        Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    const engine::GameObject* options = engine.FindByPath("/Options/Panel");
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->activeInHierarchy());
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(engine.time.timeScale, 0.0f) << "still paused behind the options";
    // Esc is the options' Back: the menu again; Esc once more goes on.
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(options->activeInHierarchy());
    EXPECT_TRUE(MenuShown());
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(engine.time.timeScale, 1.0f);
}

// A screen with a pause button (shortcut "Pause"), a pause menu, and a panel with a back button
// that can be shown over them.
struct PauseMapping : ::testing::Test {
    TestWorld world;
    engine::Engine& engine = world.engine;
    InputMapper mapper{engine};

    PauseMapping()
    {
        ScreensComponents::Register(engine.registry);
        engine.AddSystem<engine::PhysicsWorld>();
        const bool loaded = world.Load("Screen", R"({"objects": [
          {"name": "Eye", "transform": {"position": [0, 1, -10]}, "components": [{"type": "Camera"}]},
          {"name": "Pause", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}},
            {"type": "PauseMenu", "fields": {"Panel": {"ref": "/Pause/Panel"}}}], "children": [
            {"name": "Panel", "active": false, "components": [{"type": "Image"}, {"type": "FocusScope", "fields": {
              "backButton": {"ref": "/Pause/Panel/Resume", "component": "Button"}}}], "children": [
              {"name": "Resume", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {
                "onClick": [{"target": "/Pause", "call": "Resume"}]}}, {"type": "ButtonShortcut", "fields": {"control": "Pause"}}]}]}]},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "PauseButton", "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-60, 0], "offsetMax": [0, 60]}},
              {"type": "Button", "fields": {"onClick": [{"target": "/Pause", "call": "Pause"}]}},
              {"type": "ButtonShortcut", "fields": {"control": "Pause"}}]},
            {"name": "Panel", "active": false, "components": [
              {"type": "RectTransform", "fields": {"offsetMin": [-200, -100], "offsetMax": [200, 100]}},
              {"type": "FocusScope", "fields": {"backButton": {"ref": "/HUD/Panel/Back", "component": "Button"}}}], "children": [
              {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {
                "onClick": [{"target": "/HUD/Panel", "call": "SetActive", "arg": false}]}}]}]}]}]})");
        EXPECT_TRUE(loaded) << world.lastError;
        Frames(2);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            mapper.BeforeFrame();
            engine.Frame(1.0 / 60.0);
        }
    }
    void Esc()
    {
        mapper.Handle(Key(SDL_SCANCODE_ESCAPE, true));
        mapper.Handle(Key(SDL_SCANCODE_ESCAPE, false));
        Frames(1);
    }
    bool Paused() { return world.Find("/Pause/Panel")->activeInHierarchy(); }
};

TEST_F(PauseMapping, EscPressesAScreensBackButtonWhereThereIsOneAndPausesElsewhere)
{
    world.Find("/HUD/Panel")->SetActive(true);
    Esc();
    EXPECT_FALSE(world.Find("/HUD/Panel")->activeSelf()) << "the panel's back button took it";
    EXPECT_FALSE(Paused());
    Esc();
    EXPECT_TRUE(Paused());
    Esc();
    EXPECT_FALSE(Paused());
}

TEST_F(PauseMapping, AMouseThatEscFreedToPauseIsCapturedAgainWhenTheGameGoesOn)
{
    mapper.Handle(Click(400, 400));  // into the world: captured
    mapper.Handle(Click(400, 400, false));
    Frames(1);
    ASSERT_TRUE(mapper.mouseCaptured());
    Esc();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(mapper.mouseCaptured());
    Frames(5);
    EXPECT_FALSE(mapper.mouseCaptured()) << "free while the menu shows";
    mapper.Handle(Pad(SDL_CONTROLLER_BUTTON_START, true));
    mapper.Handle(Pad(SDL_CONTROLLER_BUTTON_START, false));
    Frames(2);
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(mapper.mouseCaptured());
}

}  // namespace
