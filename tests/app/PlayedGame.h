#pragma once
// The game run in the test's own process as the window plays it: a GameSession on a data folder,
// SDL events through the window's input mapping, and game frames of 1/60 s with the mapping
// applied before each. Without a data folder given, a run plays on a temporary one of its own,
// removed once the session has gone.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetHitTest.h"
#include "tests/app/SdlEvents.h"

class PlayedGame {
public:
    // The run's own folder; declared first, so that it goes after the session has written its last.
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::random_device seed;
            path = std::filesystem::temp_directory_path() / ("qm-played-" + std::to_string(seed()));
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    // Closed after the session, which writes its last lines as it goes.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile{std::tmpfile(), &std::fclose};
    std::FILE* log = logFile.get();
    GameSession session;
    engine::Engine& engine = session.engine;
    std::unique_ptr<InputMapper> mapper;  // made by Start

    // Starts `scene` with `seed` on `data` (else the run's own folder) and the input mapping with it.
    // False, and a failure of the test, when the session does not start.
    bool Start(const std::string& scene, std::uint64_t seed, const std::filesystem::path& data = {})
    {
        RunOptions options;
        options.scene = scene;
        options.seed = seed;
        options.dataDir = (data.empty() ? folder.path / "data" : data).string();
        options.contentRoot = QM_CONTENT;
        const bool started = session.Start(options, log, log);
        EXPECT_TRUE(started) << scene;
        mapper = std::make_unique<InputMapper>(engine);
        return started;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            mapper->BeforeFrame();
            engine.Frame(1.0 / 60.0);
            AfterFrame();
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // One event, then one frame for it.
    void Give(const SDL_Event& event)
    {
        mapper->Handle(event);
        Frames(1);
    }
    // A key pressed and let go, then one frame.
    void Tap(SDL_Scancode key)
    {
        mapper->Handle(sdl_events::Key(key, true));
        mapper->Handle(sdl_events::Key(key, false));
        Frames(1);
    }
    // A left click at window pixel (x, y), then one frame.
    void ClickAt(int x, int y)
    {
        mapper->Handle(sdl_events::Click(x, y));
        Give(sdl_events::Click(x, y, false));
    }
    // A left click at the middle of the widget at `path` on a 1280 x 720 window, as a player's.
    void Click(const std::string& path)
    {
        const engine::GameObject* object = engine.FindByPath(path);
        ASSERT_TRUE(object) << path;
        const engine::Vector2 at = engine::WidgetHitTest::Centre(*object, {1280, 720});
        ClickAt(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    bool Shown(const std::string& path) const
    {
        const engine::GameObject* object = engine.FindByPath(path);
        return object && object->activeInHierarchy();
    }
    std::string Label(const std::string& path) const
    {
        const engine::GameObject* object = engine.FindByPath(path);
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }

    PlayedGame() = default;
    virtual ~PlayedGame()
    {
        mapper.reset();  // before the engine: it closes a recording after the last frame run
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

protected:
    // After each game frame: a run that mixes its sound by hand does it here.
    virtual void AfterFrame() {}
};
