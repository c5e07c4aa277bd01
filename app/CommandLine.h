#pragma once
// Parses the quillmoss command line into RunOptions.

#include <string>

#include "app/RunOptions.h"

class CommandLine {
public:
    // False with a message (or the help text, with exitCode 0) when the run should not go ahead.
    static bool Parse(int argc, char** argv, RunOptions& options, std::string& message, int& exitCode);
};
