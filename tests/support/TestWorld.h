#pragma once
// A fresh Engine for one test, with the engine's components registered (tests of game folders add
// their own), a captured debug log and a
// private content folder that tests write scene files into.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/registry/EngineComponents.h"

class TestWorld {
public:
    engine::Engine engine;
    std::shared_ptr<engine::CapturingSink> log = std::make_shared<engine::CapturingSink>();
    std::filesystem::path folder;

    TestWorld()
    {
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() /
                 ("qm-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(folder / "content" / "scenes");
        std::filesystem::create_directories(folder / "content" / "templates");
        std::filesystem::create_directories(folder / "data");
        engine.contentRoot = (folder / "content").string();
        engine.dataFolder = (folder / "data").string();
        engine.debug.AddSink(log);
        engine::EngineComponents::Register(engine.registry);
    }
    ~TestWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void WriteScene(const std::string& name, const std::string& json)
    {
        std::ofstream(folder / "content" / "scenes" / (name + ".scene.json")) << json;
    }
    void WriteTemplate(const std::string& name, const std::string& json)
    {
        std::ofstream(folder / "content" / "templates" / (name + ".template.json")) << json;
    }
    // Loads at once; fails the test on a load error.
    bool Load(const std::string& name, const std::string& json,
              engine::LoadSceneMode mode = engine::LoadSceneMode::Single)
    {
        WriteScene(name, json);
        std::string error;
        const bool ok = engine.scenes.LoadSceneNow(name, mode, error);
        lastError = error;
        return ok;
    }
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(seconds);
    }
    engine::GameObject* Find(const std::string& path) const { return engine.FindByPath(path); }

    std::string lastError;
};
