#pragma once
// What every screenshot test needs: one private X server per suite (`WindowShots<Base>` as the
// fixture's base), a folder of each test's own, the environment the windowed game runs in there,
// one screenshot of a run, and a copy of the game's content whose scenes a test may rewrite.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/render/Picture.h"
#include "tests/render/XvfbDisplay.h"
#include "tests/support/CommandRun.h"

// `Base` is ::testing::Test or a fixture of the test file's own; the server lives from the first
// test of the suite to its last.
template <class Base = ::testing::Test>
class WindowShots : public Base {
protected:
    static void SetUpTestSuite()
    {
        if (XvfbDisplay::Installed()) {
            display_ = new XvfbDisplay;
            display_->Start();
        }
    }
    static void TearDownTestSuite()
    {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override
    {
        if (!XvfbDisplay::Installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the xvfb package)";
        ASSERT_TRUE(display_ && display_->running()) << "Xvfb did not start";
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("qm-shot-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    // Software GL on the private server, no sound device. In sanitizer builds the leak check is off
    // for the windowed game only: the GL driver (unloaded at exit, so unnamed in reports) and
    // D-Bus under SDL keep a few blocks we cannot free. Every other test keeps it.
    static std::string WindowEnvironment()
    {
        return "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 DISPLAY=" +
               display_->name();
    }

    // Runs the game with `arguments` (its data folder `data`, seed 7) and reads back the PNG it
    // writes to `png`; fails the test when the run fails or leaves no picture. `output` gets what
    // the run printed.
    static Picture ShotOfRun(const std::filesystem::path& data, const std::string& arguments,
                             const std::filesystem::path& png, std::string* output = nullptr)
    {
        const CommandResult run = RunCommand(WindowEnvironment() + " " + QM_EXE + " --data-dir " + data.string() +
                                             " --seed 7 " + arguments + " --screenshot " + png.string() + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Picture picture;
        EXPECT_TRUE(picture.Load(png.string())) << "no picture at " << png << "\n" << run.output;
        if (output)
            *output = run.output;
        return picture;
    }

    // Makes `content` a copy of the game's content to change scenes in: every folder but scenes/
    // linked, and an empty scenes/ of its own.
    static void LinkContentButScenes(const std::filesystem::path& content)
    {
        namespace fs = std::filesystem;
        fs::create_directories(content / "scenes");
        for (const auto& entry : fs::directory_iterator(QM_CONTENT)) {
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), content / entry.path().filename());
        }
    }

    // Takes the meshes off a scene object and everything below it (the bird, out of the picture).
    static void StripMeshes(nlohmann::json& object)
    {
        if (object.contains("components")) {
            auto& components = object["components"];
            for (auto it = components.begin(); it != components.end();)
                it = it->value("type", "") == "MeshRenderer" ? components.erase(it) : it + 1;
        }
        if (object.contains("children")) {
            for (auto& child : object["children"])
                StripMeshes(child);
        }
    }

    std::filesystem::path folder_;  // this test's own (data folders, pictures), removed after it
    static inline XvfbDisplay* display_ = nullptr;
};
