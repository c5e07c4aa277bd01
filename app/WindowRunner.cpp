/*
 * Runs the game in a window, from loading the script to the exit code. Run sets up the window,
 * session, overlay, audio and input in turn, and Loop then repeats events, game frames and
 * drawing. Game frames have a fixed length: the live loop asks stepper_ how many are due for the
 * real time passed, while a screenshot run plays one per pass. Scripted actions enter through the
 * InputMapper just before the frame they belong to. A dialog answer picked while drawing is kept
 * in dialogAnswer_ and handed over by RunGameFrames.
 */
#include "app/WindowRunner.h"

#include <backends/imgui_impl_sdl.h>

#include <chrono>
#include <cmath>

#include "app/GameSession.h"
#include "app/InputMapper.h"
#include "engine/core/Engine.h"
#include "engine/render/Screenshot.h"
#include "save/GameOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Read from the steady clock, so a change of the system time cannot distort the figures.
float MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

}  // namespace

int WindowRunner::Run(const RunOptions& options)
{
    // Loaded before the window opens, so a bad script ends with code 2 and no window flashing up.
    if (!options.scriptPath.empty()) {
        std::string error;
        if (!script_.Load(options.scriptPath, error)) {
            std::fprintf(err_, "quillmoss: %s\n", error.c_str());
            return 2;
        }
    }
    if (!OpenWindow(options.windowWidth, options.windowHeight))
        return kNoWindow;
    GameSession session;
    // The log goes out line by line: `quillmoss > log` can be followed while the window runs.
    if (!session.Start(options, out_, err_, true)) {
        // Run leaves the window open, so the drawer is released here while its GL context still
        // exists.
        drawer_.Release();
        return 1;
    }
    engine::Engine& engine = session.engine;
    FollowOptions(engine);  // the player's window and vsync from the first frame
    drawer_.StartOverlay(engine, window_);
    audio_.Open(engine.debug);  // without a device the game runs silent (one error line)
    int exitCode = 0;
    {
        InputMapper input(engine);  // goes before the engine: it closes a recording after the last frame
        int width = 0;
        int height = 0;
        window_.WindowSize(width, height);
        // Window units rather than framebuffer pixels, because SDL reports mouse positions in
        // them.
        input.SetWindowSize(engine::Vector2(static_cast<float>(width), static_cast<float>(height)));
        if (!options.recordPath.empty()) {
            std::string error;
            if (!input.Record(options.recordPath, options.scene, session.seed, error)) {
                std::fprintf(err_, "quillmoss: %s\n", error.c_str());
                // Skips the loop but not the clean-up below, which a return here would bypass.
                exitCode = 2;
            }
        }
        if (exitCode == 0)
            exitCode = Loop(engine, input, options);
    }
    // By now the InputMapper is gone, while the session and its engine last until Run returns.
    audio_.Close();
    drawer_.Release();
    std::fflush(out_);
    return exitCode;
}

int WindowRunner::Loop(engine::Engine& engine, InputMapper& input, const RunOptions& options)
{
    if (!options.screenshotPath.empty()) {
        // Deterministic content: every game frame runs, whatever the real time, and the world is
        // drawn at full size. The last two draw, so the picture is a steady frame's.
        const long frames = FrameLimit(options, kScreenshotSeconds);
        drawer_.SetDynamicScale(false);
        // PollEvents stands last so that events are taken only when a frame will follow. An early
        // stop still leads to the drawing and the picture below.
        for (long frame = 1; frame <= frames && !engine.quitRequested() && !scriptQuit_ && PollEvents(engine, input); ++frame) {
            RunGameFrames(engine, input, 1);
            // With 120 frames, frame 119 is drawn and swapped here and frame 120 is drawn after
            // the loop. With a single frame this never matches and only the final drawing happens.
            if (frame == frames - 1) {
                DrawFrame(engine, input);
                window_.Swap();
            }
        }
        // Not swapped: after a swap the contents of the back buffer are undefined.
        DrawFrame(engine, input);
        return TakeScreenshot(options.screenshotPath);
    }
    const long limit = FrameLimit(options, -1.0);
    auto last = Clock::now();
    while (!engine.quitRequested() && !input.wantsQuit() && !scriptQuit_ &&
           (limit < 0 || engine.time.frameCount < limit) && PollEvents(engine, input)) {
        const auto now = Clock::now();
        const int steps = stepper_.Advance(std::chrono::duration<double>(now - last).count());
        // Takes the time read above, not a new reading, so the time spent on game frames, drawing
        // and the swap counts towards the next step.
        last = now;
        RunGameFrames(engine, input, steps);
        DrawFrame(engine, input);
        window_.Swap();
    }
    return 0;
}

bool WindowRunner::OpenWindow(int width, int height)
{
    std::string error;
    if (!window_.Open("Quillmoss", width, height, error)) {
        std::fprintf(err_, "quillmoss: %s.\nRun with --headless to play without a window.\n", error.c_str());
        return false;
    }
    if (!drawer_.Create(error)) {
        std::fprintf(err_, "quillmoss: the renderer cannot start on this GL driver: %s\n"
                           "Run with --headless to play without a window.\n",
                     error.c_str());
        return false;
    }
    return true;
}

bool WindowRunner::PollEvents(engine::Engine& engine, InputMapper& input)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // ImGui has already seen the event; returning false ends either loop in Loop before
        // another game frame runs.
        if (event.type == SDL_QUIT)
            return false;
        // Key repeats are left out, or holding F11 or F1 would switch back and forth. They still
        // reach the mapper below.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            if (event.key.keysym.sym == SDLK_F11) {
                // The options' switch, kept like any choice made on the options screen.
                if (auto* options = engine.GetSystem<GameOptions>())
                    options->SetFullscreen(!options->values().fullscreen);
                else
                    window_.SetFullscreen(!window_.fullscreen());
            }
            if (event.key.keysym.sym == SDLK_F1)
                drawer_.inspector().Toggle();
        }
        input.Handle(event);
    }
    return true;
}

void WindowRunner::RunGameFrames(engine::Engine& engine, InputMapper& input, int count)
{
    const auto start = Clock::now();
    // The answer the last DrawFrame returned goes in ahead of the first frame of the batch, and
    // clearing it makes it count once.
    if (count > 0 && !dialogAnswer_.empty()) {
        input.AnswerDialog(dialogAnswer_);
        dialogAnswer_.clear();
    }
    for (int i = 0; i < count && !engine.quitRequested(); ++i) {
        // The order matters: script actions first, then the mapper's own preparation, then the
        // frame that sees both. A quit action stops the batch before its frame runs.
        if (!ApplyScript(engine, input)) {
            scriptQuit_ = true;
            break;
        }
        input.BeforeFrame();
        engine.Frame(WindowStepper::kFrameSeconds);
    }
    // Covers the whole batch, however many frames it held, but not the option and audio work
    // below.
    drawer_.stats().gameMs = MillisecondsSince(start);
    FollowOptions(engine);
    window_.SetMouseCaptured(input.mouseCaptured());
    audio_.Update(engine);
}

void WindowRunner::FollowOptions(const engine::Engine& engine)
{
    const auto* options = engine.GetSystem<GameOptions>();
    // The revision is compared so that the window is touched only after the options change, not on
    // every pass.
    if (!options || options->revision() == optionsRevision_)
        return;
    optionsRevision_ = options->revision();
    window_.SetFullscreen(options->values().fullscreen);
    window_.SetVsync(options->values().vsync);
}

bool WindowRunner::ApplyScript(const engine::Engine& engine, InputMapper& input)
{
    // The headless runner's clock: the frame about to run ends at (frameCount + 1) / 60 s.
    const double now = static_cast<double>(engine.time.frameCount + 1) * WindowStepper::kFrameSeconds;
    // Stops at the first later action, so the script must be in time order. An action at 0.5 s
    // runs before the 30th frame: frameCount is 29 and now is 30 / 60. The 1e-9 absorbs rounding
    // in that sum.
    while (next_ < script_.actions.size() && script_.actions[next_].at <= now + 1e-9) {
        const ScriptAction& action = script_.actions[next_++];
        if (action.kind == ScriptAction::Kind::Quit)
            return false;
        input.ApplyScript(action);
    }
    return true;
}

long WindowRunner::FrameLimit(const RunOptions& options, double fallbackSeconds) const
{
    // --seconds wins over the script's length, which wins over the fallback. A script gets one
    // frame beyond its end time, so one ending at 1 s runs 61 frames.
    const double seconds = options.seconds             ? *options.seconds
                           : !script_.actions.empty() ? script_.endTime() + WindowStepper::kFrameSeconds
                                                       : fallbackSeconds;
    // The live loop passes -1.0 as the fallback, so without --seconds or script actions it has no
    // limit.
    if (seconds < 0.0)
        return -1;
    // Part of a frame counts as a whole one: 0.01 s is 0.6 frames and gives 1. The small
    // subtraction keeps a quotient a hair above 120 from becoming 121.
    return static_cast<long>(std::ceil(seconds / WindowStepper::kFrameSeconds - 1e-9));
}

void WindowRunner::DrawFrame(engine::Engine& engine, const InputMapper& input)
{
    const auto start = Clock::now();
    dialogAnswer_ = drawer_.Draw(engine, window_, input.shownFocus(), input.dialogFocus());
    // Adds the game time of the last batch. The swap comes later, so waiting for the display is
    // not counted.
    drawer_.stats().frameMs = MillisecondsSince(start) + drawer_.stats().gameMs;
}

int WindowRunner::TakeScreenshot(const std::string& path)
{
    int width = 0;
    int height = 0;
    // The picture needs framebuffer pixels: on a high-density screen a 1280 x 720 window may have
    // 2560 x 1440 of them.
    window_.DrawableSize(width, height);
    std::string error;
    if (!engine::Screenshot::Write(path, width, height, error)) {
        std::fprintf(err_, "quillmoss: screenshot: %s\n", error.c_str());
        return kScreenshotFailed;
    }
    return 0;
}
