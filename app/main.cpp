// quillmoss: windowed by default (exit code 3, suggesting --headless, when no window can open),
// headless with --headless.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv)
{
    RunOptions options;
    std::string message;
    int exitCode = 0;
    if (!CommandLine::Parse(argc, argv, options, message, exitCode)) {
        std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
        return exitCode;
    }
    if (options.headless)
        return HeadlessRunner().Run(options);
    return WindowRunner().Run(options);
}
