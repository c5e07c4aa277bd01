#pragma once
// A private X server (Xvfb, 1280 x 720 x 24) for the tests of one suite, on a display number Xvfb
// finds free. Mesa's software GL draws into it, so the tests need no desktop.

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbDisplay {
public:
    // True when the Xvfb program is installed (scripts/setup installs it).
    static bool Installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

    const std::string& name() const { return name_; }
    bool running() const { return pid_ > 0; }

    // Starts the server and waits (up to 20 s) until it takes connections. Xvfb picks a free
    // display number itself (-displayfd) and writes it once it is ready, so parallel test
    // programs never share a server.
    bool Start()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        if (pid_ < 0) {
            close(ready[0]);
            return false;
        }
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        name_ = ":" + number;
        return true;
    }

    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    XvfbDisplay() = default;
    ~XvfbDisplay() { Stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

private:
    pid_t pid_ = -1;
    std::string name_;
};
