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
        // stone lies behind the camera; the bird (tagged Player) stands between it and the nest.
        std::ofstream(folder / "content" / "scenes" / "Touch.scene.json") << R"({"objects": [
          {"name": "Eye", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
          {"name": "Nest", "transform": {"position": [-3, 0, 6]}, "components": [{"type": "BoxCollider"}, {"type": "DebugLogger"},
            {"type": "OnMouseDownEvents", "fields": {"OnClick": [{"target": "/Nest", "component": "DebugLogger",
              "call": "Log", "arg": "Nest touched"}]}}]},
          {"name": "Bird", "tag": "Player", "transform": {"position": [-1.5, 0, -2]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Egg", "components": [{"type": "BoxCollider"}, {"type": "DebugLogger"},
            {"type": "OnMouseDownEvents", "fields": {"OnClick": [{"target": "/Egg", "component": "DebugLogger",
              "call": "Log", "arg": "Egg touched"}]}}]},
          {"name": "Behind", "transform": {"position": [3, 0, 6]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Wall", "transform": {"position": [2, 0, 3], "scale": [2, 4, 0.2]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Stone", "transform": {"position": [0, 0, -20]}, "components": [{"type": "BoxCollider"}]},
          {"name": "Rock"},
          {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            )" + Button("Under", 100, 100) + "," + Button("Over", 150, 100) + "," + Button("Away", 1400, 100) + "," +
                                                                       Button("Locked", 100, 400, R"("interactable": false,)") + "," +
                                                                       Button("Hidden", 400, 400, "", false) + "," +
                                                                       Button("Tile", 700, 400) + R"(]}]})";
    }
    // A 200 x 100 button at (x, y) whose press logs "<name> pressed", with a face image filling it.
    static std::string Button(const std::string& name, int x, int y, const std::string& fields = "", bool active = true)
    {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                 "offsetMin": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "offsetMax": [)" +
               std::to_string(x + 200) + ", " + std::to_string(y + 100) + R"(]}}, {"type": "DebugLogger"},
               {"type": "Button", "fields": {)" + fields + R"("onClick": [{"target": "/HUD/)" + name +
               R"(", "component": "DebugLogger", "call": "Log", "arg": ")" + name + R"( pressed"}]}}],
               "children": [{"name": "Face", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
                 "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image"}]}]})";
    }
    ~ColliderClick() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Writes the script, then runs the scene with it. The exit code is dropped, so a test has to
    // judge a run by its output.
    std::string Run(const std::string& script)
    {
        std::ofstream(folder / "touch.jsonl") << script;
        const std::string command = std::string(QM_EXE) + " --headless --content " + (folder / "content").string() +
                                    " --data-dir " + (folder / "data").string() + " --scene Touch --script " +
                                    (folder / "touch.jsonl").string() + " 2>&1";
        return RunCommand(command).output;
    }
    // Counts the places where the text occurs, moving on one character at a time, so overlapping
    // matches count too: "aa" is found twice in "aaa".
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

// A touch line, the recording of a world touch, aims at its point and sees past the player's bird;
// a click on the same object stops at the bird, as a mouse's would.
TEST_F(ColliderClick, ATouchAimsAtItsPointPastThePlayersBirdAndAClickDoesNot)
{
    const std::string output = Run("{\"at\": 0.5, \"touch\": \"/Nest\"}\n"
                                   "{\"at\": 0.5, \"click\": \"/Nest\"}\n"
                                   "{\"at\": 0.6, \"touch\": \"/Egg\", \"point\": [0.4, 0.45, -0.5]}\n"
                                   "{\"at\": 0.6, \"touch\": \"/Egg\", \"point\": [3, 0, 0]}\n"
                                   "{\"at\": 0.7, \"touch\": \"/HUD/Over\"}\n"
                                   "{\"at\": 0.8, \"quit\": true}\n");
    EXPECT_EQ(Count(output, "Log Nest touched"), 1) << output;
    EXPECT_NE(output.find("script line 2: /Nest is covered by /Bird"), std::string::npos) << output;
    EXPECT_EQ(Count(output, "Log Egg touched"), 1) << "a point at the egg's corner\n" << output;
    EXPECT_NE(output.find("script line 4: /Egg is not met by the camera's ray through its point"), std::string::npos)
        << output;
    EXPECT_NE(output.find("script line 5: /HUD/Over is not an object of the world with a collider"), std::string::npos)
        << output;
}

}  // namespace

TEST_F(ColliderClick, AClickOnAButtonThatCannotBeReachedIsOneWarningNamingWhy)
{
    const std::string output = Run("{\"at\": 0.5, \"click\": \"/HUD/Tile/Face\"}\n"
                                   "{\"at\": 0.5, \"click\": \"/HUD/Over\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/HUD/Under\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/HUD/Away\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/HUD/Locked\"}\n"
                                   "{\"at\": 0.6, \"click\": \"/HUD/Hidden\"}\n"
                                   "{\"at\": 0.7, \"quit\": true}\n");
    EXPECT_EQ(Count(output, "Log Tile pressed"), 1) << "a click on a face image presses its tile\n" << output;
    EXPECT_EQ(Count(output, "Log Over pressed"), 1) << output;
    for (const char* warning : {"script line 3: /HUD/Under is covered by /HUD/Over/Face",
                                "script line 4: /HUD/Away is off screen (its centre is at 1500, 150 of 1280 x 720)",
                                "script line 5: the button at /HUD/Locked cannot be pressed now",
                                "script line 6: /HUD/Hidden is hidden"})
        EXPECT_EQ(Count(output, warning), 1) << warning << "\n" << output;
    EXPECT_EQ(Count(output, " pressed\n"), 2) << output;
}
