#pragma once
// Runs the game in a window: the same game frames of exactly 1/60 s as the headless runner (see
// WindowStepper for catching up), then one drawn frame: the world (engine/render/Renderer), the
// widgets and the inspector overlay (F1) through Dear ImGui. The window follows the player's
// options (fullscreen, vsync) whenever they change; F11 switches the fullscreen option.
//
// With --screenshot FILE the run is deterministic in content: it runs --seconds (default 2, or to the
// end of the --script) of game frames one after another regardless of real time, draws the last two
// (so the picture is a steady frame's), writes the last as PNG and exits 0.
//
// --script plays an input script as the headless runner does: each line is applied before the
// first game frame whose time (frames of 1/60 s) reaches its "at", through the input mapping's own
// path (its clicks laid out on the window as it is), and the run ends at its last line or at a quit
// line unless --seconds says otherwise. The player's own input still counts meanwhile.

#include <cstdio>
#include <string>

#include "app/InputScript.h"
#include "app/RunOptions.h"
#include "app/FrameDrawer.h"
#include "app/Window.h"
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
    bool OpenWindow(int width, int height);
    // Runs game frames and draws until the game, the player or --seconds ends it.
    int Loop(engine::Engine& engine, InputMapper& input, const RunOptions& options);
    // Polls SDL into the input mapper; false once the window is closed.
    bool PollEvents(engine::Engine& engine, InputMapper& input);
    void RunGameFrames(engine::Engine& engine, InputMapper& input, int count);
    // Applies the script lines due before the next game frame; false once a quit line is met.
    bool ApplyScript(const engine::Engine& engine, InputMapper& input);
    // The game frames to run: --seconds, else to the script's end, else `fallbackSeconds` (none: -1).
    long FrameLimit(const RunOptions& options, double fallbackSeconds) const;
    void DrawFrame(engine::Engine& engine, const InputMapper& input);
    // Fullscreen and vsync as the options say, when they changed.
    void FollowOptions(const engine::Engine& engine);
    int TakeScreenshot(const std::string& path);

    std::FILE* out_;
    std::FILE* err_;
    Window window_;
    FrameDrawer drawer_;
    engine::AudioMixer audio_;
    WindowStepper stepper_;
    std::string dialogAnswer_;  // a dialog button clicked in the last draw, answered before the next frame
    InputScript script_;
    std::size_t next_ = 0;      // the next script line to apply
    bool scriptQuit_ = false;   // a quit line was met
    int optionsRevision_ = -1;  // the GameOptions revision the window follows
};
