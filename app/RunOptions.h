#pragma once
// What the command line asks of a run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    // The longest run, in seconds of 1/60 s frames (one day): the bound of --seconds and of a script
    // line's "at".
    static constexpr double kMaxSeconds = 86400.0;

    bool headless = false;
    std::optional<std::uint64_t> seed;  // none: seeded from the clock
    std::string dataDir;                 // empty: the desktop data folder
    std::string scriptPath;              // empty: no input script
    std::optional<double> seconds;       // seconds to run, counted in frames of 1/60 s
    std::string scene = "Splash";
    std::string contentRoot;             // empty: found next to the executable or the working folder
    std::vector<std::string> watches;    // scene paths (or path:Component.field) printed every watchEvery frames
    int watchEvery = 1;
    std::string screenshotPath;          // windowed: write the last frame here as PNG, then exit
    std::string recordPath;              // empty: the player's input is not recorded
    bool realtime = false;               // headless: frames paced to the wall clock, 1/60 s each
    int windowWidth = 1280;              // windowed: the window's size in pixels
    int windowHeight = 720;
    std::optional<int> quality;          // 0..5: the quality level of this run, over the player's option
};
