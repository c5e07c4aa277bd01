// The options screen of the game's own main menu, worked with the mouse and the keyboard through
// the input mapping: each change counts at once (the sound's volumes, the quality level, the look,
// a key bound anew) and the next run of the game starts with it. And the key map's part: a key
// taken from another action trades places with it; the keys no action may have are refused.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "app/KeyMap.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "save/GameOptions.h"
#include "save/SaveKeys.h"
#include "tests/app/PlayedGame.h"
#include "tests/app/SdlEvents.h"

namespace fs = std::filesystem;
using namespace sdl_events;

namespace {

constexpr const char* kWindow = "/Options/Panel/Window";

// One run of the game in the main menu, on a data folder that outlives it.
struct MenuRun : PlayedGame {
    explicit MenuRun(const fs::path& data)
    {
        Start("MainMenu", 4, data);
        Frames(2);
    }
    const GameOptions& options() const { return *engine.GetSystem<GameOptions>(); }
};

struct Options : ::testing::Test {
    fs::path folder;
    Options()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-options-" + std::to_string(seed()));
    }
    ~Options() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

TEST_F(Options, ChangesCountAtOnceAndTheNextRunStartsWithThem)
{
    const std::string general = std::string(kWindow) + "/Pages/General/";
    const std::string controls = std::string(kWindow) + "/Pages/Controls/";
    {
        MenuRun run(folder / "data");
        EXPECT_EQ(run.engine.audio.volume, 1.0f) << "a first run plays at full volume";
        run.Click("/Canvas/MainMenu/Options");
        ASSERT_TRUE(run.engine.FindByPath("/Options/Panel")->activeInHierarchy());
        run.Click(general + "Quality/Up");
        run.Click(general + "Quality/Up");
        run.Click(general + "Quality/Up");  // at the top already: stays 5
        EXPECT_EQ(engine::QualitySettings::LevelOf(run.engine), 5);
        EXPECT_EQ(run.Label(general + "Quality/Value"), "Best (5)");
        run.Click(general + "Master/Down");
        run.Click(general + "Master/Down");
        run.Click(general + "Music/Down");
        run.Click(general + "Effects/Up");  // full already
        EXPECT_FLOAT_EQ(run.engine.audio.volume, 0.8f);
        EXPECT_FLOAT_EQ(run.engine.audio.musicVolume, 0.9f);
        EXPECT_FLOAT_EQ(run.engine.audio.effectsVolume, 1.0f);
        EXPECT_EQ(run.Label(general + "Master/Value"), "80 %");
        run.Click(general + "Window/Switch");
        EXPECT_TRUE(run.options().values().fullscreen);
        EXPECT_EQ(run.Label(general + "Window/Switch/Label"), "Fullscreen");
        EXPECT_EQ(run.Label(general + "Scale/Switch/Label"), "Auto");
        run.Click(general + "Scale/Switch");
        EXPECT_EQ(run.Label(general + "Scale/Switch/Label"), "Full");
        EXPECT_EQ(run.engine.preferences().GetInt(SaveKeys::FixedRenderScale), 1) << "the window's render scale reads it";

        run.Click(std::string(kWindow) + "/ControlsTab");
        run.Click(controls + "Invert/Switch");
        run.Click(controls + "Mouse/Up");
        EXPECT_TRUE(run.options().values().invertLook);
        EXPECT_EQ(run.options().values().mouseSensitivity, 110);
        // Jump's key: the button waits, the next key pressed is the new one.
        run.Click(controls + "Jump/Key");
        EXPECT_EQ(run.Label(controls + "Jump/Key/Label"), "Press a key...");
        run.Tap(SDL_SCANCODE_K);
        EXPECT_EQ(run.Label(controls + "Jump/Key/Label"), "K");
        run.Frames(1);
        // K jumps now, Space no longer does (the main menu has no bird: the touch button tells).
        run.mapper->Handle(Key(SDL_SCANCODE_K, true));
        run.Frames(1);
        EXPECT_TRUE(run.engine.input.GetButton("Jump"));
        run.mapper->Handle(Key(SDL_SCANCODE_K, false));
        run.mapper->Handle(Key(SDL_SCANCODE_SPACE, true));
        run.Frames(1);
        EXPECT_FALSE(run.engine.input.GetButton("Jump"));
        run.mapper->Handle(Key(SDL_SCANCODE_SPACE, false));
        // Esc is the screen's Back.
        run.Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(run.engine.FindByPath("/Options/Panel")->activeInHierarchy());
    }
    MenuRun next(folder / "data");
    EXPECT_EQ(engine::QualitySettings::LevelOf(next.engine), 5);
    EXPECT_FLOAT_EQ(next.engine.audio.volume, 0.8f);
    EXPECT_FLOAT_EQ(next.engine.audio.musicVolume, 0.9f);
    const GameOptions::Values& kept = next.options().values();
    EXPECT_TRUE(kept.fullscreen);
    EXPECT_TRUE(kept.invertLook);
    EXPECT_TRUE(kept.fixedRenderScale);
    EXPECT_EQ(kept.mouseSensitivity, 110);
    EXPECT_EQ(kept.keys[static_cast<std::size_t>(GameOptions::Action::Jump)], SDL_SCANCODE_K);
    next.mapper->Handle(Key(SDL_SCANCODE_K, true));
    next.Frames(1);
    EXPECT_TRUE(next.engine.input.GetButton("Jump"));
}

// --quality plays one run at another level; the player's choice stays stored for the next.
TEST_F(Options, TheCommandLinesQualityHoldsForItsRunOnly)
{
    auto start = [&](std::optional<int> quality) {
        auto logFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>(std::tmpfile(), &std::fclose);
        GameSession session;
        RunOptions options;
        options.scene = "MainMenu";
        options.dataDir = (folder / "data").string();
        options.contentRoot = QM_CONTENT;
        options.quality = quality;
        EXPECT_TRUE(session.Start(options, logFile.get(), logFile.get()));
        const int level = engine::QualitySettings::LevelOf(session.engine);
        if (!quality)
            session.engine.GetSystem<GameOptions>()->SetQuality(2);  // the player's choice
        return level;
    };
    EXPECT_EQ(start(std::nullopt), GameOptions::kDefaultQuality);
    EXPECT_EQ(start(0), 0);
    EXPECT_EQ(start(std::nullopt), 2);
}

TEST_F(Options, EscGivesUpWaitingForAKeyAndLeavesTheBindingAsItWas)
{
    MenuRun run(folder / "data");
    const std::string controls = std::string(kWindow) + "/Pages/Controls/";
    run.Click("/Canvas/MainMenu/Options");
    run.Click(std::string(kWindow) + "/ControlsTab");
    run.Click(controls + "Fly/Key");
    run.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(run.Label(controls + "Fly/Key/Label"), "E");
    EXPECT_TRUE(run.engine.FindByPath("/Options/Panel")->activeInHierarchy()) << "the Esc only ended the wait";
    // A gamepad button pressed while a binding waits binds the gamepad's side.
    run.Click(controls + "Fly/Pad");
    run.mapper->Handle(Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    run.mapper->Handle(Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
    run.Frames(1);
    EXPECT_EQ(run.Label(controls + "Fly/Pad/Label"), "LB");
    EXPECT_EQ(run.Label(controls + "Fly/Key/Label"), "E");
}

// The HUD's two buttons are on the list of bindings, and rebind as the others do.
TEST_F(Options, TheHintAndTheLevelsSkipAreOnTheListAndRebindLikeTheOthers)
{
    MenuRun run(folder / "data");
    const std::string controls = std::string(kWindow) + "/Pages/Controls/";
    run.Click("/Canvas/MainMenu/Options");
    run.Click(std::string(kWindow) + "/ControlsTab");
    EXPECT_EQ(run.Label(controls + "Hint/Caption"), "Hint");
    EXPECT_EQ(run.Label(controls + "Hint/Key/Label"), "H");
    EXPECT_EQ(run.Label(controls + "Hint/Pad/Label"), "LB");
    EXPECT_EQ(run.Label(controls + "SkipLevel/Caption"), "Skip level");
    EXPECT_EQ(run.Label(controls + "SkipLevel/Key/Label"), "K");
    EXPECT_EQ(run.Label(controls + "SkipLevel/Pad/Label"), "LS press");
    run.Click(controls + "SkipLevel/Key");
    run.Tap(SDL_SCANCODE_L);
    EXPECT_EQ(run.Label(controls + "SkipLevel/Key/Label"), "L");
    EXPECT_EQ(run.options().values().keys[static_cast<std::size_t>(GameOptions::Action::SkipLevel)], SDL_SCANCODE_L);
}

struct BindCase {
    const char* what;
    GameOptions::Action action;
    int code;
    bool pad;
    bool taken;
    Control control;    // then: this control
    int first;          // has this first key (button)
    Control other;      // and this one
    int otherFirst;     // this
};

class KeyBinding : public ::testing::TestWithParam<BindCase> {};

TEST_P(KeyBinding, TakesTheKeyTradesWithTheActionThatHadItOrRefusesIt)
{
    const BindCase& c = GetParam();
    engine::Engine engine;
    GameOptions options(engine);
    options.Load();
    EXPECT_EQ(KeyMap::Bind(options, c.action, c.code, c.pad), c.taken);
    const KeyMap map = KeyMap::WithOptions(options.values());
    auto first = [&](Control control) { return c.pad ? map.FirstPad(control) : static_cast<int>(map.FirstKey(control)); };
    EXPECT_EQ(first(c.control), c.first);
    EXPECT_EQ(first(c.other), c.otherFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyBinding,
    ::testing::Values(
        BindCase{"a free key", GameOptions::Action::Jump, SDL_SCANCODE_J, false, true, Control::Jump, SDL_SCANCODE_J,
                 Control::Forward, SDL_SCANCODE_W},
        BindCase{"the hint's H for the dialogue's next: the HUD's keys trade with the story's", GameOptions::Action::Next,
                 SDL_SCANCODE_H, false, true, Control::Next, SDL_SCANCODE_H, Control::Hint, SDL_SCANCODE_RETURN},
        BindCase{"Jump's A for the level's skip: and with the bird's", GameOptions::Action::SkipLevel,
                 SDL_CONTROLLER_BUTTON_A, true, true, Control::SkipLevel, SDL_CONTROLLER_BUTTON_A, Control::Jump,
                 SDL_CONTROLLER_BUTTON_LEFTSTICK},
        BindCase{"Forward's W: the two trade", GameOptions::Action::Jump, SDL_SCANCODE_W, false, true, Control::Jump,
                 SDL_SCANCODE_W, Control::Forward, SDL_SCANCODE_SPACE},
        BindCase{"Space for the dialogue's next, in another group: Jump keeps it", GameOptions::Action::Next,
                 SDL_SCANCODE_SPACE, false, true, Control::Next, SDL_SCANCODE_SPACE, Control::Jump, SDL_SCANCODE_SPACE},
        BindCase{"Esc, the menus' key: refused", GameOptions::Action::Jump, SDL_SCANCODE_ESCAPE, false, false,
                 Control::Jump, SDL_SCANCODE_SPACE, Control::Cancel, SDL_SCANCODE_ESCAPE},
        BindCase{"B on the pad, Run's: the two trade", GameOptions::Action::Jump, SDL_CONTROLLER_BUTTON_B, true, true,
                 Control::Jump, SDL_CONTROLLER_BUTTON_B, Control::Run, SDL_CONTROLLER_BUTTON_A},
        BindCase{"Start, the pause: refused", GameOptions::Action::Fly, SDL_CONTROLLER_BUTTON_START, true, false,
                 Control::Fly, SDL_CONTROLLER_BUTTON_Y, Control::Pause, SDL_CONTROLLER_BUTTON_START}),
    [](const ::testing::TestParamInfo<BindCase>& info) { return "Case" + std::to_string(info.index); });

// A key given to one action is taken off another that has it as a second key: Up, Forward's second,
// bound to Jump leaves Forward with W alone.
TEST(KeyMapOptions, ASecondKeyThatAnotherActionTakesIsDropped)
{
    engine::Engine engine;
    GameOptions options(engine);
    options.Load();
    options.SetKey(GameOptions::Action::Jump, SDL_SCANCODE_UP);
    const KeyMap map = KeyMap::WithOptions(options.values());
    EXPECT_TRUE(map.HasKey(Control::Jump, SDL_SCANCODE_UP));
    EXPECT_FALSE(map.HasKey(Control::Forward, SDL_SCANCODE_UP));
    EXPECT_TRUE(map.HasKey(Control::Forward, SDL_SCANCODE_W));
    EXPECT_TRUE(map.HasKey(Control::NavUp, SDL_SCANCODE_UP)) << "the menus keep their keys";
}

}  // namespace
