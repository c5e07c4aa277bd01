// quillmoss: windowed where a display exists (until the window front-end lands, the headless path
// runs instead), headless with --headless.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv)
{
    RunOptions options;
    std::string message;
    int exitCode = 0;
    if (!CommandLine::Parse(argc, argv, options, message, exitCode)) {
        std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
        return exitCode;
    }
    if (!options.headless)
        std::fprintf(stderr, "quillmoss: the window front-end is not built yet; running headless\n");
    return HeadlessRunner().Run(options);
}
