// The headless runner's click on an object with a collider and no button: a press at the pixel of
// its position through the camera's ray, delivered as OnMouseDown in that frame's Update phase.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include "tests/support/CommandRun.h"

namespace {

namespace fs = std::filesystem;

struct ColliderClick : ::testing::Test {
    fs::path folder;

    ColliderClick()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("qm-touch-" + std::to_string(seed()));
        fs::create_directories(folder / "content" / "scenes");
        // A camera 10 m behind the egg; the wall stands between it and the hidden egg's place, the
        // stone lies behind the camera.
        std::ofstream(folder / "content" / "scenes" / "Touch.scene.json") << R"({"objects": [
          {"name": "Eye", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
          {"name": "Egg", "components": [{"type": "BoxCollider"}, {"type": "DebugLogger"},
            {"type": "OnMouseDownEvents", "fields": {"OnClick": [{"target": "/Egg", "component": "DebugLogger",
              "call": "Log", "arg": "Egg touched"}]}}]},
          {"name": "Behind", "transform": {"position": [3, 0, 6]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Wall", "transform": {"position": [2, 0, 3], "scale": [2, 4, 0.2]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Stone", "transform": {"position": [0, 0, -20]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Rock"}]})";
    }
    ~ColliderClick() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string Run(const std::string& script)
    {
        std::ofstream(folder / "touch.jsonl") << script;
        const std::string command = std::string(QM_EXE) + " --headless --content " + (folder / "content").string() +
                                    " --data-dir " + (folder / "data").string() + " --scene Touch --script " +
                                    (folder / "touch.jsonl").string() + " 2>&1";
        return RunCommand(command).output;
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }
};

TEST_F(ColliderClick, AClickOnAColliderIsOneTouchAndWhatCannotBeTouchedIsReported)
{
    const std::string output = Run("{\"at\": 0.5, \"click\": \"/Egg\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/Rock\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/Behind\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/Stone\"}\n"
                                   "{\"at\": 0.7, \"quit\": true}\n");
    EXPECT_EQ(Count(output, "Log Egg touched"), 1) << output;
    EXPECT_NE(output.find("script line 2: no button at /Rock"), std::string::npos) << output;
    EXPECT_NE(output.find("script line 3: /Behind is covered by /Wall"), std::string::npos) << output;
    EXPECT_NE(output.find("script line 4: /Stone is off screen (behind the camera)"), std::string::npos) << output;
}

}  // namespace
