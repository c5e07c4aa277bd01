#pragma once
// Runs a shell command (tests pass the quillmoss executable and its arguments, with " 2>&1" to
// fold stderr into the output) and gives back its exit code and what it printed. The game's sound
// is on in every run: SDL's "dummy" driver plays to nowhere, unless the environment names another
// driver (SDL_AUDIODRIVER=disk, say). The network counts as up (QUILLMOSS_NETWORK=online) unless
// the command says otherwise, so a test machine without a default route runs the levels as any
// other does.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandResult {
    int exitCode = -1;   // -1 when the command could not be started or did not exit normally
    std::string output;
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    const std::string withSound = "export SDL_AUDIODRIVER=\"${SDL_AUDIODRIVER:-dummy}\" "
                                  "QUILLMOSS_NETWORK=\"${QUILLMOSS_NETWORK:-online}\"; " + command;
    FILE* pipe = popen(withSound.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
