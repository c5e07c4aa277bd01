// The game's own scenes played through the window's input mapping with synthetic SDL events, as a
// player's hands give them: a mouse click on a level tile at its pixel, and a player with only a
// gamepad going from the splash into level 0, through its briefing and its opening cutscene.

#include <gtest/gtest.h>

#include <string>

#include "app/InputMapper.h"
#include "cutscenes/DialogueManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/app/PlayedGame.h"
#include "tests/app/SdlEvents.h"

namespace {

using namespace sdl_events;

struct Played : ::testing::Test, PlayedGame {
    void PadPress(SDL_GameControllerButton button)
    {
        Give(Pad(button, true));
        Give(Pad(button, false));
    }
    std::string Focus() const
    {
        const engine::Button* focused = mapper->shownFocus();
        return focused ? focused->gameObject().path() : "none";
    }
};

TEST_F(Played, AMouseClickAtALevelTilesPixelStartsTheLevelAndALockedTilePressesNothing)
{
    Start("MainMenu", 1);
    Frames(2);
    ClickAt(640, 400);  // Play
    ASSERT_TRUE(Shown("/Canvas/LevelSelection"));
    Frames(2);
    ClickAt(420, 360);  // Level 2's tile: locked on a first launch
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    ClickAt(240, 330);  // Level 1's tile, on its label
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    EXPECT_EQ(engine.preferences().GetInt("Activity"), 0);
    Seconds(3.0);
    EXPECT_TRUE(Shown("/HUD")) << "the level's scene is loaded";
}

TEST_F(Played, ArrowsMoveTheFocusEnterPressesItEscGoesBackAndAPadPulledOutLeavesTheFocus)
{
    Start("MainMenu", 1);
    engine.preferences().SetInt("UnlockLevel", 2);
    Frames(2);
    Give(Key(SDL_SCANCODE_DOWN, true));  // the first key only shows where the focus is
    Give(Key(SDL_SCANCODE_DOWN, false));
    EXPECT_EQ(Focus(), "/Canvas/MainMenu/Play");
    Give(Key(SDL_SCANCODE_RETURN, true));
    Give(Key(SDL_SCANCODE_RETURN, false));
    ASSERT_TRUE(Shown("/Canvas/LevelSelection"));
    Frames(1);
    EXPECT_EQ(Focus(), "/Canvas/LevelSelection/Levels/Level0");
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focus(), "/Canvas/LevelSelection/Levels/Level2");
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // levels 3 and 4 are locked: on to "Rate us"
    EXPECT_EQ(Focus(), "/Canvas/LevelSelection/RateUs");
    Give(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // the left stick moves it too
    Give(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0));
    EXPECT_EQ(Focus(), "/Canvas/LevelSelection/Levels/Level2");

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    Give(removed);
    EXPECT_EQ(Focus(), "/Canvas/LevelSelection/Levels/Level2") << "the focus stays";
    Give(Key(SDL_SCANCODE_ESCAPE, true));  // the screen's back button
    Give(Key(SDL_SCANCODE_ESCAPE, false));
    EXPECT_TRUE(Shown("/Canvas/MainMenu"));
    EXPECT_FALSE(Shown("/Canvas/LevelSelection"));
    Give(Key(SDL_SCANCODE_RETURN, true));  // the keyboard goes on working
    Give(Key(SDL_SCANCODE_RETURN, false));
    EXPECT_TRUE(Shown("/Canvas/LevelSelection"));
}

TEST_F(Played, AGamepadAloneGoesFromTheSplashThroughLevelZerosBriefingAndSkipsItsCutscene)
{
    Start("Splash", 1);
    Seconds(11.0);
    ASSERT_TRUE(Shown("/Canvas/MainMenu")) << "the menu, after the splash's ten seconds";
    PadPress(SDL_CONTROLLER_BUTTON_A);  // Play, where the focus starts
    ASSERT_TRUE(Shown("/Canvas/LevelSelection"));
    Frames(1);
    PadPress(SDL_CONTROLLER_BUTTON_A);  // level 1's tile, the only one open
    ASSERT_TRUE(Shown("/Canvas/Loading"));
    Seconds(4.0);  // the loading screen, then the level's start and its briefing
    Kest::DialogueManager* dialogue = Kest::DialogueManager::Instance(engine);
    ASSERT_TRUE(dialogue && dialogue->isDialoging) << "level 0's briefing";
    ClickAt(640, 300);  // a click in the world while the bird has no control
    EXPECT_FALSE(mapper->mouseCaptured()) << "the mouse stays free";
    for (int sentence = 0; sentence < 3; ++sentence) {
        PadPress(SDL_CONTROLLER_BUTTON_A);  // the dialogue's next
        Seconds(0.3);
    }
    EXPECT_FALSE(dialogue->isDialoging);
    ASSERT_TRUE(Shown("/HUD/SkipCutscene")) << "the opening cutscene runs, skippable";
    Give(Pad(SDL_CONTROLLER_BUTTON_BACK, true));
    Seconds(0.2);
    EXPECT_TRUE(Shown("/HUD/SkipCutscene")) << "a short press of Back skips nothing";
    Seconds(0.4);
    Give(Pad(SDL_CONTROLLER_BUTTON_BACK, false));
    Seconds(0.3);
    EXPECT_FALSE(Shown("/HUD/SkipCutscene")) << "held half a second, Back skipped it";
}

}  // namespace
