// The whole game played as a player without a mouse plays it: the game's own scenes in this process,
// driven through the window's input mapping by synthetic SDL events, with the sound on (SDL's dummy
// driver) across every level change. A gamepad goes from the splash through every level to the end
// of level 4, playing each mission; the keyboard goes as far as level 2's egg.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "app/WorldPointer.h"
#include "core/GameManager.h"
#include "core/IControlSwitch.h"
#include "cutscenes/DialogueManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetHitTest.h"
#include "tests/app/SdlEvents.h"
#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;
using namespace sdl_events;

constexpr double kFrame = 1.0 / 60.0;

struct PlayThrough : ::testing::Test {
    fs::path folder;
    GameSession session;
    engine::Engine& engine = session.engine;
    engine::AudioMixer mixer;  // before the mapper: it goes after it, before the engine
    std::unique_ptr<InputMapper> mapper;
    std::FILE* log = nullptr;

    PlayThrough()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-play-" + std::to_string(seed()));
        fs::create_directories(folder);
        log = std::fopen((folder / "log.txt").string().c_str(), "w");
    }
    ~PlayThrough() override
    {
        mapper.reset();  // closes a recording after the last frame run
        mixer.Close();
        std::fclose(log);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void Start(const char* scene)
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        RunOptions options;
        options.scene = scene;
        options.seed = 1;
        options.dataDir = (folder / "data").string();
        options.contentRoot = QM_CONTENT;
        ASSERT_TRUE(session.Start(options, log, log, true));
        ASSERT_TRUE(mixer.Open(engine.debug)) << "the dummy sound device";
        mapper = std::make_unique<InputMapper>(engine);
    }
    // The last lines of the game's log, for a failure's message.
    std::string LogTail(std::size_t lines = 30) const
    {
        std::fflush(log);
        std::ifstream in(folder / "log.txt");
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        std::string tail;
        for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
            tail += all[i] + "\n";
        return tail;
    }

    // --- time ---

    void Frame()
    {
        mapper->BeforeFrame();
        engine.Frame(kFrame);
        mixer.Update(engine);
    }
    void Seconds(double seconds)
    {
        for (int i = static_cast<int>(seconds * 60.0 + 0.5); i > 0; --i)
            Frame();
    }
    // Frames until `done` holds, at most `seconds`; false if it never did. `each` runs before every
    // frame (the player's hands).
    bool Until(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {})
    {
        for (int i = static_cast<int>(seconds * 60.0); i > 0; --i) {
            if (done())
                return true;
            if (each)
                each();
            Frame();
        }
        return done();
    }

    // --- hands ---

    void Give(const SDL_Event& event) { mapper->Handle(event); }
    // Down for one frame, then up for one.
    void Tap(const SDL_Event& down, const SDL_Event& up)
    {
        Give(down);
        Frame();
        Give(up);
        Frame();
    }
    void PadTap(SDL_GameControllerButton button) { Tap(Pad(button, true), Pad(button, false)); }
    void KeyTap(SDL_Scancode key) { Tap(Key(key, true), Key(key, false)); }
    void PadHold(SDL_GameControllerButton button, double seconds)
    {
        Give(Pad(button, true));
        Seconds(seconds);
        Give(Pad(button, false));
        Frame();
    }
    void KeyHold(SDL_Scancode key, double seconds)
    {
        Give(Key(key, true));
        Seconds(seconds);
        Give(Key(key, false));
        Frame();
    }
    // A stick value -1..1 as SDL gives it, past the mapper's dead zone so that it reads back as `value`.
    static int Raw(float value)
    {
        if (std::abs(value) < 0.01f)
            return 0;
        return static_cast<int>(std::copysign(0.2f + 0.8f * std::min(std::abs(value), 1.0f), value) * 32767.0f);
    }

    // --- what the player sees ---

    bool Active(const std::string& path) const
    {
        const engine::GameObject* object = engine.FindByPath(path);
        return object && object->activeInHierarchy();
    }
    // Shown, pressable and what a click at its centre lands on: a player can see it and use it.
    bool Offered(const std::string& path) const
    {
        engine::GameObject* object = engine.FindByPath(path);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button || !engine::WidgetHitTest::Shown(*object) || !engine::WidgetHitTest::Pressable(*button))
            return false;
        const engine::Vector2 window{1280.0f, 720.0f};
        return engine::WidgetHitTest::At(engine, engine::WidgetHitTest::Centre(*object, window), window).button == button;
    }
    bool Talking() const
    {
        const Kest::DialogueManager* dialogue = Kest::DialogueManager::Instance(const_cast<engine::Engine&>(engine));
        return dialogue && dialogue->isDialoging;
    }
    bool BirdHasControl() const
    {
        Kest::GameManager* manager = Kest::GameManager::Instance(const_cast<engine::Engine&>(engine));
        const auto* controls = manager ? dynamic_cast<const Kest::IControlSwitch*>(manager->Controller.get()) : nullptr;
        return controls && controls->GetCanControl();
    }
    int Level() const { return engine.preferences().GetInt("Activity"); }
    engine::Vector3 Where(const std::string& path) const
    {
        const engine::GameObject* object = engine.FindByPath(path);
        return object ? object->transform().position() : engine::Vector3(0.0f);
    }
    float FlatDistance(const std::string& path, engine::Vector3 to) const
    {
        const engine::Vector3 at = Where(path);
        return std::hypot(to.x - at.x, to.z - at.z);
    }
    // The way to `target` in the camera's own axes, as the stick or the keys move the bird: x to the
    // camera's right, y ahead of it, flattened and of length 1 (0 when there).
    engine::Vector2 WayTo(engine::Vector3 target) const
    {
        const engine::Camera* camera = WorldPointer::RenderingCamera(engine);
        const engine::Vector3 bird = Where("/Player");
        engine::Vector3 forward = camera->transform().rotation() * engine::Vector3(0.0f, 0.0f, 1.0f);
        engine::Vector3 right = camera->transform().rotation() * engine::Vector3(1.0f, 0.0f, 0.0f);
        const float dx = target.x - bird.x;
        const float dz = target.z - bird.z;
        const float fl = std::hypot(forward.x, forward.z);
        const float rl = std::hypot(right.x, right.z);
        engine::Vector2 way((dx * right.x + dz * right.z) / rl, (dx * forward.x + dz * forward.z) / fl);
        const float length = std::hypot(way.x, way.y);
        return length > 1e-4f ? way / length : engine::Vector2(0.0f);
    }

    // --- the player's gamepad ---

    void PadStick(engine::Vector2 way)
    {
        Give(Stick(SDL_CONTROLLER_AXIS_LEFTX, Raw(way.x)));
        Give(Stick(SDL_CONTROLLER_AXIS_LEFTY, Raw(-way.y)));  // SDL's y grows toward the player
    }
    // Walks (or runs) the bird to within `within` metres of `target` with the left stick, steering
    // as the camera turns; then lets go. False when it took longer than `seconds`.
    bool PadWalkTo(engine::Vector3 target, float within, double seconds, const std::function<bool()>& stop = {})
    {
        const bool there = Until([&] { return FlatDistance("/Player", target) <= within || (stop && stop()); }, seconds,
                                 [&] { PadStick(WayTo(target)); });
        PadStick(engine::Vector2(0.0f));
        Frame();
        return there;
    }

    // --- the player's keyboard ---

    struct Keys {
        bool w = false, a = false, s = false, d = false;
    };
    Keys keysDown_;
    // The arrow keys' nearest of eight ways to `way` (none for a zero way).
    void PressKeys(engine::Vector2 way)
    {
        Keys want;
        if (way.x != 0.0f || way.y != 0.0f) {
            const float angle = std::atan2(way.x, way.y);  // 0 ahead, clockwise
            const int octant = static_cast<int>(std::lround(angle / (3.14159265f / 4.0f))) & 7;
            want.w = octant == 7 || octant == 0 || octant == 1;
            want.d = octant >= 1 && octant <= 3;
            want.s = octant >= 3 && octant <= 5;
            want.a = octant >= 5 && octant <= 7;
        }
        auto set = [&](bool& now, bool wanted, SDL_Scancode code) {
            if (now != wanted)
                Give(Key(code, wanted));
            now = wanted;
        };
        set(keysDown_.w, want.w, SDL_SCANCODE_W);
        set(keysDown_.a, want.a, SDL_SCANCODE_A);
        set(keysDown_.s, want.s, SDL_SCANCODE_S);
        set(keysDown_.d, want.d, SDL_SCANCODE_D);
    }
    bool KeyWalkTo(engine::Vector3 target, float within, double seconds, const std::function<bool()>& stop = {})
    {
        const bool there = Until([&] { return FlatDistance("/Player", target) <= within || (stop && stop()); }, seconds,
                                 [&] { PressKeys(WayTo(target)); });
        PressKeys(engine::Vector2(0.0f));
        Frame();
        return there;
    }

    // A level's briefing, moved on with `next` until it ends; then its shots until the bird is the
    // player's again.
    void Briefing(const std::function<void()>& next)
    {
        ASSERT_TRUE(Until([&] { return Talking(); }, 6.0)) << "level " << Level() << "'s briefing\n" << LogTail();
        ASSERT_TRUE(Until([&] { return !Talking(); }, 10.0, [&] { next(); Seconds(0.3); }));
    }
    // The complete panel's Next, pressed with the focus where it starts: the next level's briefing.
    // (-1: after the last level, a level drawn at random.)
    void Next(int level, const std::function<void()>& confirm)
    {
        ASSERT_TRUE(Until([&] { return Offered("/HUD/MissionComplete/Next"); }, 30.0)) << LogTail();
        const engine::Ref<engine::GameObject> played = engine.FindByPath("/HUD");
        confirm();
        // The level's scene goes (with a conversation the skip left behind) and the next one's comes.
        ASSERT_TRUE(Until([&] { return !played && Active("/HUD") && !Active("/HUD/Loading"); }, 5.0)) << LogTail();
        if (level >= 0) {
            ASSERT_EQ(Level(), level);
        }
    }
};

TEST_F(PlayThrough, AGamepadAloneGoesFromTheSplashToTheEndOfLevelFour)
{
    Start("Splash");
    Seconds(1.5);
    PadTap(SDL_CONTROLLER_BUTTON_X);  // any button opens the menu, one that moves nothing too
    ASSERT_TRUE(Until([&] { return Offered("/Canvas/MainMenu/Play"); }, 2.0)) << LogTail();
    PadTap(SDL_CONTROLLER_BUTTON_A);  // Play, where the focus starts
    ASSERT_TRUE(Until([&] { return Offered("/Canvas/LevelSelection/Levels/Level0"); }, 2.0));
    PadTap(SDL_CONTROLLER_BUTTON_A);  // level 1's tile
    Briefing([&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return Active("/HUD/SkipCutscene"); }, 2.0)) << "the opening cutscene";
    PadHold(SDL_CONTROLLER_BUTTON_BACK, 0.6);
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // Level 0, the hunt: after the rabbit, until it is in striking range; then strike until it falls.
    const auto striking = [&] { return Offered("/HUD/Controls/Attack"); };
    ASSERT_TRUE(PadWalkTo(Where("/Level0/Rabbit"), 0.5f, 40.0, striking)) << LogTail();
    ASSERT_TRUE(Until([&] { return striking(); }, 30.0, [&] { PadStick(WayTo(Where("/Level0/Rabbit"))); })) << LogTail();
    PadStick(engine::Vector2(0.0f));
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 10.0, [&] { PadTap(SDL_CONTROLLER_BUTTON_X); Seconds(0.3); }))
        << LogTail();
    Next(1, [&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    Briefing([&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // The hint opens with the level; the hint control closes it and opens it again.
    ASSERT_TRUE(Offered("/HUD/Hint/Close")) << "level 1's hint";
    PadTap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(Until([&] { return Offered("/HUD/Info") && !Offered("/HUD/Hint/Close"); }, 1.0));
    PadTap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_TRUE(Until([&] { return Offered("/HUD/Hint/Close") && !Active("/HUD/Info"); }, 1.0));

    // Level 1, the nest: each stick in turn is picked up with the action control, carried to the nest and
    // delivered with it.
    const auto acting = [&] { return Offered("/HUD/Controls/Action"); };
    for (int stick = 0; stick < 5; ++stick) {
        SCOPED_TRACE("stick " + std::to_string(stick));
        const std::string path = "/Level1/Sticks/Stick" + std::to_string(stick);
        ASSERT_TRUE(PadWalkTo(Where(path), 0.5f, 20.0, acting)) << LogTail();
        PadTap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        ASSERT_FALSE(Active(path)) << "picked up";
        ASSERT_TRUE(PadWalkTo(Where("/Level1/Nest"), 0.5f, 20.0, acting)) << LogTail();
        PadTap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    }
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 3.0)) << LogTail();
    Next(2, [&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    Briefing([&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // Level 2, the egg: walk up to it, look down past the bird onto it, and tap it with the strike
    // control through its stages before the gauge drains; its hatching plays to its end.
    const engine::Vector3 egg = Where("/Level2/Egg");
    ASSERT_TRUE(PadWalkTo(egg, 1.0f, 20.0)) << LogTail();
    ASSERT_TRUE(Active("/Level2/Egg")) << "the egg, once the bird reaches it";
    Give(Stick(SDL_CONTROLLER_AXIS_RIGHTY, 32767));
    Seconds(0.5);
    Give(Stick(SDL_CONTROLLER_AXIS_RIGHTY, 0));
    ASSERT_TRUE(Until([&] { return !Active("/Level2/Egg"); }, 20.0, [&] { PadTap(SDL_CONTROLLER_BUTTON_X); })) << LogTail();
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 10.0)) << LogTail();
    Next(3, [&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    Briefing([&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // Level 3, the crows: wait on their circle, 12 m up the shore from the start, and strike each one that
    // comes within range.
    const engine::Vector3 circle = Where("/Level3/Start") + engine::Vector3(0.0f, 0.0f, 12.0f);
    ASSERT_TRUE(PadWalkTo(circle, 0.5f, 20.0)) << LogTail();
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 60.0, [&] {
        if (striking())
            PadTap(SDL_CONTROLLER_BUTTON_X);
    })) << LogTail();
    Next(4, [&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    Briefing([&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // Level 4, the clock: run through the rings in turn before it runs out.
    PadTap(SDL_CONTROLLER_BUTTON_B);
    for (int ring = 0; ring < 5; ++ring) {
        SCOPED_TRACE("ring " + std::to_string(ring));
        const std::string path = "/Level4/Rings/Ring" + std::to_string(ring);
        ASSERT_TRUE(Active(path));
        ASSERT_TRUE(PadWalkTo(Where(path), 0.0f, 10.0, [&] { return !Active(path); })) << LogTail();
    }
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 3.0)) << LogTail();
    const std::string played = LogTail(100000);
    for (int level = 0; level < 5; ++level) {
        EXPECT_NE(played.find("Level" + std::to_string(level) + "_Activity_Completed"), std::string::npos)
            << "level " << level << " played to its end";
    }
    EXPECT_EQ(played.find("_Activity_Skipped"), std::string::npos) << "no level skipped";

    // The last level's Next draws a level at random and loads it behind the loading bar; its skip,
    // held on the gamepad, ends it at once.
    Next(-1, [&] { PadTap(SDL_CONTROLLER_BUTTON_A); });
    ASSERT_TRUE(Until([&] { return Offered("/HUD/Skip"); }, 10.0)) << LogTail();
    PadHold(SDL_CONTROLLER_BUTTON_LEFTSTICK, 0.3);
    Seconds(0.5);
    EXPECT_FALSE(Active("/HUD/MissionComplete")) << "a short press skips nothing";
    PadHold(SDL_CONTROLLER_BUTTON_LEFTSTICK, 0.6);
    EXPECT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 1.0)) << LogTail();
}

// The milestones of a run in its log: levels starting, ending, the egg's stages, each by frame.
std::vector<std::string> Milestones(const std::string& log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("_Activity_") != std::string::npos || line.find(" Crak") != std::string::npos ||
            line.find(" Next ") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST_F(PlayThrough, TheKeyboardAloneGoesThroughLevelTwosEggAndItsRecordingReplaysHeadless)
{
    Start("Splash");
    const std::string recording = (folder / "keys.jsonl").string();
    std::string error;
    ASSERT_TRUE(mapper->Record(recording, "Splash", 1, error)) << error;
    Seconds(1.5);
    KeyTap(SDL_SCANCODE_RETURN);  // any key opens the menu
    ASSERT_TRUE(Until([&] { return Offered("/Canvas/MainMenu/Play"); }, 2.0)) << LogTail();
    KeyTap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Until([&] { return Offered("/Canvas/LevelSelection/Levels/Level0"); }, 2.0));
    KeyTap(SDL_SCANCODE_RETURN);
    Briefing([&] { KeyTap(SDL_SCANCODE_SPACE); });
    ASSERT_TRUE(Until([&] { return Active("/HUD/SkipCutscene"); }, 2.0));
    KeyHold(SDL_SCANCODE_TAB, 0.6);
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();

    // The hint's key closes the hint and opens it again; the level's skip, held, ends the level.
    ASSERT_TRUE(Offered("/HUD/Hint/Close"));
    KeyTap(SDL_SCANCODE_H);
    EXPECT_TRUE(Until([&] { return Offered("/HUD/Info") && !Offered("/HUD/Hint/Close"); }, 1.0));
    KeyTap(SDL_SCANCODE_H);
    EXPECT_TRUE(Until([&] { return Offered("/HUD/Hint/Close") && !Active("/HUD/Info"); }, 1.0));
    KeyHold(SDL_SCANCODE_K, 0.6);
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 1.0)) << LogTail();
    Next(1, [&] { KeyTap(SDL_SCANCODE_RETURN); });

    // Level 1 is skipped while its briefing talks: the skip shows over the dialogue.
    ASSERT_TRUE(Until([&] { return Talking() && Offered("/HUD/Skip"); }, 6.0)) << LogTail();
    KeyHold(SDL_SCANCODE_K, 0.6);
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 1.0)) << LogTail();
    Next(2, [&] { KeyTap(SDL_SCANCODE_RETURN); });

    // The egg, with no way to swing the camera: walk up to it and tap it with the strike key.
    Briefing([&] { KeyTap(SDL_SCANCODE_RETURN); });
    ASSERT_TRUE(Until([&] { return BirdHasControl(); }, 8.0)) << LogTail();
    const engine::Vector3 egg = Where("/Level2/Egg");
    ASSERT_TRUE(KeyWalkTo(egg, 1.0f, 20.0)) << LogTail();
    ASSERT_TRUE(Active("/Level2/Egg")) << "the egg, once the bird reaches it";
    ASSERT_TRUE(Until([&] { return !Active("/Level2/Egg"); }, 20.0, [&] { KeyTap(SDL_SCANCODE_F); })) << LogTail();
    // The hatching, the level's last cutscene, skipped: the complete panel comes without an ad.
    ASSERT_TRUE(Until([&] { return Active("/HUD/SkipCutscene"); }, 3.0)) << LogTail();
    KeyHold(SDL_SCANCODE_TAB, 0.6);
    ASSERT_TRUE(Until([&] { return Active("/HUD/MissionComplete"); }, 3.0)) << LogTail();
    Seconds(0.5);
    mapper->StopRecording();

    const std::vector<std::string> live = Milestones(LogTail(100000));
    ASSERT_NE(std::find_if(live.begin(), live.end(), [](const std::string& l) { return l.find("Level2_Activity_Completed") != std::string::npos; }),
              live.end());
    std::ifstream in(recording);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("\"touch\": \"/Level2/Egg\", \"point\": ["), std::string::npos) << recorded;
    const std::string command = std::string(QM_EXE) + " --headless --scene Splash --seed 1 --content " + QM_CONTENT +
                                " --data-dir " + (folder / "replay").string() + " --script " + recording + " 2>&1";
    const CommandResult replay = RunCommand(command);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(Milestones(replay.output), live) << recorded;
}

}  // namespace
