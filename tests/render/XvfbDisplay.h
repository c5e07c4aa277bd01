#pragma once
// A private X server (Xvfb, 1280 x 720 x 24) for the tests of one suite, on the first free display
// number from :91 up. Mesa's software GL draws into it, so the tests need no desktop.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

class XvfbDisplay {
public:
    // True when the Xvfb program is installed (scripts/setup installs it).
    static bool Installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

    const std::string& name() const { return name_; }
    bool running() const { return pid_ > 0; }

    // Starts the server and waits (up to 10 s) until it takes connections.
    bool Start()
    {
        for (int number = 91; number < 140; ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(lock) || std::filesystem::exists(socket))
                continue;
            const std::string display = ":" + std::to_string(number);
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid_ < 0)
                return false;
            for (int wait = 0; wait < 100; ++wait) {
                if (std::filesystem::exists(socket)) {
                    name_ = display;
                    return true;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_)
                    break;  // it gave up (the number was taken after all): try the next
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Stop();
        }
        return false;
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
