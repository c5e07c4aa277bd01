#pragma once
// A FIFO where the game expects one of its files. Whoever opens it to read waits for a writer, so
// a reader that does not check what it opens hangs there. So that a test of such a reader fails
// instead of hanging for ever, a watchdog plays the writer after `limit`: it writes a few bytes
// that are no file format of ours and closes, and unblocked() says that it had to.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class StuckFifo {
public:
    explicit StuckFifo(std::string path, std::chrono::seconds limit = std::chrono::seconds(10))
        : path_(std::move(path)), made_(::mkfifo(path_.c_str(), 0600) == 0)
    {
        watchdog_ = std::thread([this, limit] { Watch(limit); });
    }
    ~StuckFifo()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        watchdog_.join();
    }
    StuckFifo(const StuckFifo&) = delete;
    StuckFifo& operator=(const StuckFifo&) = delete;

    bool made() const { return made_; }
    // Whether a reader had to be let go by the watchdog.
    bool unblocked() const { return unblocked_; }

private:
    void Watch(std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, limit, [this] { return done_; }))
            return;
        // A reader that waits in open() lets this non-blocking open succeed; until one does, retry.
        while (!changed_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; })) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                continue;
            const char junk[] = "not a file of ours\n";
            [[maybe_unused]] const auto written = ::write(fd, junk, sizeof junk - 1);
            ::close(fd);
            unblocked_ = true;
            return;
        }
    }

    std::string path_;
    bool made_;
    std::atomic<bool> unblocked_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watchdog_;
};
