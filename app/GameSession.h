#pragma once
// One run of the game, shared by the headless and the windowed front-ends: the engine, set up from
// the command line (log lines printed with frame and game time, random seed, content folder, data
// folder and preferences, every game type registered, and for the window the desktop's link
// opener) with its first scene loaded.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "engine/core/Engine.h"

class GameSession {
public:
    engine::Engine engine;
    std::uint64_t seed = 0;  // the random seed this run uses (--seed, else one from the clock)

    // False, with one message on `err`, when the data folder or the first scene cannot be had.
    // Log lines go to `out` as "<frame> <game-time> <level> <text>"; with `lineByLine` each one is
    // flushed as it is written, so that a redirected output can be followed while the game runs.
    bool Start(const RunOptions& options, std::FILE* out, std::FILE* err, bool lineByLine = false);

    // The folders the game's content is looked for in, in order: the installed content beside the
    // executable at `executable` (<bin>/../share/quillmoss), the working folder's content/, and the
    // content/ of the source tree this build came from.
    static std::vector<std::string> ContentFolders(const std::string& executable);
    // `requested` when given; else the first of `folders` that holds scenes/. Empty, with `error`
    // naming every folder looked in, when none does.
    static std::string FindContentRoot(const std::string& requested, const std::vector<std::string>& folders,
                                       std::string& error);
};
