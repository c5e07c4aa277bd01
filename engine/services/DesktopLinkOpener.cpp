/*
 * Keeps one pid in running_ for each helper it starts, until Reap collects it; Launch reaps first,
 * so finished helpers do not pile up between links.
 */
#include "engine/services/DesktopLinkOpener.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/log/Debug.h"
#include "engine/log/LogEscape.h"

extern char** environ;

namespace engine {

DesktopLinkOpener::~DesktopLinkOpener()
{
    Reap();
}

void DesktopLinkOpener::Reap()
{
    // Compacts running_ in place: waitpid returns 0 for a helper still running, and only those
    // pids are kept. With 10, 11, 12 and 11 finished, 12 moves to index 1.
    std::size_t kept = 0;
    for (const pid_t pid : running_) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0)
            running_[kept++] = pid;
    }
    running_.resize(kept);
}

bool DesktopLinkOpener::Launch(const std::string& url, Debug& debug)
{
    Reap();
    // argv needs writable char pointers, so both strings are copied into locals.
    std::string program = program_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number, so the result is tested instead of errno.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        debug.LogError("Could not open \"" + EscapeForLog(url) + "\": " + program_ + ": " + std::strerror(error));
        return false;
    }
    running_.push_back(pid);
    return true;
}

}  // namespace engine
