#pragma once
// One run of the game, shared by the headless and the windowed front-ends: the engine, set up from
// the command line (log lines printed with frame and game time, random seed, content folder, data
// folder and preferences, every game type registered) with its first scene loaded.

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/RunOptions.h"
#include "engine/core/Engine.h"

class GameSession {
public:
    engine::Engine engine;
    std::uint64_t seed = 0;  // the random seed this run uses (--seed, else one from the clock)

    // False, with one message on `err`, when the data folder or the first scene cannot be had.
    // Log lines go to `out` as "<frame> <game-time> <level> <text>".
    bool Start(const RunOptions& options, std::FILE* out, std::FILE* err);

    // `requested` when given; else ./content when the working folder has one, else the source tree's.
    static std::string FindContentRoot(const std::string& requested);
};
