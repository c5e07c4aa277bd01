/*
 * Declares the options with CLI11, lets it parse the line, then applies the rules that span
 * several options. Most options are bound straight to fields of `options`; seed, quality, seconds
 * and window size pass through locals and are copied at the end, only when given. Each early
 * return sets `message` and `exitCode`, 0 for help or version and 2 for a refused line, and may
 * leave `options` partly filled. On success both outputs stay as the caller left them.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

#include "app/FieldWatch.h"
#include "core/GameVersion.h"

bool CommandLine::Parse(int argc, char** argv, RunOptions& options, std::string& message, int& exitCode)
{
    CLI::App app{"Quillmoss: a bird of prey in an open landscape"};
    // CLI11 keeps references to these locals and writes them during app.parse, so they must live
    // until then. Being separate from `options`, they leave its defaults alone when the option is
    // not given.
    std::uint64_t seed = 0;
    double seconds = 0.0;
    app.set_version_flag("--version", std::string("quillmoss ") + kGameVersion + " (build " + std::to_string(kGameBuild) + ")", "Print the game's version and exit");
    app.add_flag("--headless", options.headless, "Run without a window: frames of exactly 1/60 s, log to stdout");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress and preferences");
    app.add_option("--script", options.scriptPath, "Input script: JSON lines with \"at\" and one action")
        ->check(CLI::ExistingFile);
    auto* secondsOption = app.add_option("--seconds", seconds,
                                         "Seconds to run, counted in frames of 1/60 s whatever the time scale: "
                                         "headless and with --screenshot back to back, in the window at the "
                                         "clock's pace")
                              ->check(CLI::PositiveNumber);
    app.add_option("--scene", options.scene, "Scene to start in (content/scenes/<NAME>.scene.json)");
    app.add_option("--content", options.contentRoot,
                   "Folder of the game's content (scenes/, models/, sounds/, ...); by default the installed "
                   "one (<bin>/../share/quillmoss), else the checkout's content/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--watch", options.watches,
                   "Print the placement of the object at this scene path, or with :Component.field a described field")
        ->each([](const std::string& path) {
            // Emptiness is tested first, because front() on an empty string is undefined.
            if (path.empty() || path.front() != '/')
                throw CLI::ValidationError("--watch", "a scene path starts with '/': " + path);
            // Parsed only to check the text, so a bad watch stops the program at start-up; the
            // result is dropped and options.watches keeps the string.
            FieldWatch field;
            std::string error;
            // False with an empty `error` is accepted; only a false result with a reason refuses
            // the watch.
            if (!FieldWatch::Parse(path, field, error) && !error.empty())
                throw CLI::ValidationError("--watch", error);
        });
    app.add_option("--screenshot", options.screenshotPath,
                   "Windowed: after --seconds of game frames, write the last frame to this PNG file and exit");
    app.add_option("--watch-every", options.watchEvery, "Print watches every N frames")->check(CLI::PositiveNumber);
    app.add_option("--record", options.recordPath, "Write the player's input to FILE as an input script (windowed)");
    std::string windowSize;
    app.add_option("--window-size", windowSize, "Windowed: the window's size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check([](const std::string& text) {
            int width = 0;
            int height = 0;
            char extra = 0;
            // The trailing %c catches leftovers: "1280x720" converts 2 items and passes,
            // "1280x720p" converts 3 and "1280" only 1, so both are refused.
            if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width < 320 || height < 240 ||
                width > 7680 || height > 4320)
                return std::string("a size from 320x240 to 7680x4320, e.g. 1920x1080: ") + text;
            // To CLI11 an empty string means the value is valid; any other text is the error to
            // show.
            return std::string();
        });
    int quality = 0;
    auto* qualityOption = app.add_option("--quality", quality,
                                         "Quality level of this run, 0 (fastest) to 5 (best), over the one chosen "
                                         "in the options (which stays stored)")
                              ->check(CLI::Range(0, 5));
    app.add_flag("--realtime", options.realtime,
                 "Headless: pace the frames to the wall clock, so web requests, ad timers and reminders run as in the window");
    try {
        // CLI11 reports help and version by throwing too, with types derived from ParseError, so
        // their handlers must come before the general one or they would end as errors with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        exitCode = 0;
        return false;
    } catch (const CLI::CallForVersion& version) {
        message = version.what();
        exitCode = 0;
        return false;
    } catch (const CLI::ParseError& error) {
        message = std::string("quillmoss: ") + error.what() + "\nRun with --help for the options.";
        exitCode = 2;
        return false;
    }
    // Checks between options wait until the whole line is parsed, so the order in which they were
    // typed does not matter.
    if (options.headless && !options.recordPath.empty()) {
        message = "quillmoss: --record writes what a player does in the window; a headless run replays it with --script";
        exitCode = 2;
        return false;
    }
    if (options.realtime && !options.headless) {
        message = "quillmoss: --realtime paces a headless run; the window always runs in real time";
        exitCode = 2;
        return false;
    }
    if (!options.screenshotPath.empty() && options.headless) {
        message = "quillmoss: --screenshot needs the window; leave out --headless";
        exitCode = 2;
        return false;
    }
    // The option object tells whether it was on the line, which the value cannot: --seed 0 is a
    // real choice, yet equals the local's initial value. The same holds for --quality 0.
    if (*seedOption)
        options.seed = seed;
    if (*qualityOption)
        options.quality = quality;
    // The check above has already proved the shape and range, so both numbers convert here.
    if (!windowSize.empty())
        std::sscanf(windowSize.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
    if (*secondsOption) {
        // NaN compares false with everything, so the upper bound alone would let it through.
        if (!std::isfinite(seconds) || seconds > RunOptions::kMaxSeconds) {
            message = "quillmoss: --seconds must be a number of seconds up to 86400 (one day)";
            exitCode = 2;
            return false;
        }
        options.seconds = seconds;
    }
    return true;
}
