#pragma once
// Runs the game without a window: frames of exactly 1/60 s, input from a script, every debug-log
// line printed as "<frame> <game-time> <level> <text>", and --watch lines for chosen objects.

#include <cstdio>
#include <string>
#include <vector>

#include "app/FieldWatch.h"
#include "app/InputScript.h"
#include "app/RunOptions.h"
#include "app/ScriptActions.h"

namespace engine {
class Engine;
}

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Returns the process exit code: 0 at the end of the script or of --seconds, non-zero with a
    // message on stderr when the set-up or the first scene fails.
    int Run(const RunOptions& options);

    explicit HeadlessRunner(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}

private:
    // Applies the script lines due by `now`; false once a quit line is met.
    bool ApplyDue(ScriptActions& actions, double now);
    // The field watches among options.watches, checked against the registry; false with `error`.
    bool PrepareWatches(const engine::Engine& engine, const RunOptions& options, std::string& error);
    void PrintWatches(const engine::Engine& engine, const RunOptions& options);

    std::FILE* out_;
    std::FILE* err_;
    InputScript script_;
    std::size_t next_ = 0;
    std::vector<FieldWatch> fields_;
    std::vector<int> fieldOf_;  // per watch, its index in fields_, or -1 for a placement watch
    std::string text_;          // scratch for a field's value
};
