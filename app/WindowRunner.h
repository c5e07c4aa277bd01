#pragma once
// Runs the game in a window: the same game frames of exactly 1/60 s as the headless runner (see
// WindowStepper for catching up), then one drawn frame: the world (engine/render/Renderer), the
// widgets and the inspector overlay (F1) through Dear ImGui. F11 toggles fullscreen.
//
// With --screenshot FILE the run is deterministic in content: it runs --seconds (default 2) of game
// frames one after another regardless of real time, draws the last two (so the picture is a steady
// frame's), writes the last as PNG and exits 0.

#include <cstdio>
#include <string>

#include "app/RunOptions.h"
#include "app/Window.h"
#include "app/FrameDrawer.h"
#include "app/WindowStepper.h"
#include "engine/audio/AudioMixer.h"

class InputMapper;

namespace engine {
class Engine;
}

class WindowRunner {
public:
    // Exit codes: 0 done, 1 set-up or first scene failed, 3 no window or GL context (with a message
    // suggesting --headless), 4 the screenshot could not be written.
    static constexpr int kNoWindow = 3;
    static constexpr int kScreenshotFailed = 4;
    static constexpr double kScreenshotSeconds = 2.0;

    int Run(const RunOptions& options);

    explicit WindowRunner(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}

private:
    // False (message printed) when there is no window, GL context or renderer.
    bool OpenWindow();
    // Runs game frames and draws until the game, the player or --seconds ends it.
    int Loop(engine::Engine& engine, InputMapper& input, const RunOptions& options);
    // Polls SDL into the input mapper; false once the window is closed.
    bool PollEvents(InputMapper& input);
    void RunGameFrames(engine::Engine& engine, InputMapper& input, int count);
    void DrawFrame(engine::Engine& engine);
    int TakeScreenshot(const std::string& path);

    std::FILE* out_;
    std::FILE* err_;
    Window window_;
    FrameDrawer drawer_;
    engine::AudioMixer audio_;
    WindowStepper stepper_;
    std::string dialogAnswer_;  // a dialog button clicked in the last draw, answered before the next frame
};
