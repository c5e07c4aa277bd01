#pragma once
// One background thread that does one owner's disk writes, so that no frame waits on the disk (an
// fsync under load takes tenths of a second) or on another program's lock on a file.
//
// The owner keeps what is to be written under a mutex of its own and calls Wake() after each
// change. The thread then calls `write` (no lock of ours held), which takes what is pending, writes
// it, and returns true; or false when it could not (a locked file, a full disk), and is then called
// again after `retryDelay`, doubling up to `maxRetryDelay`, or at once on the next Wake().
//
// Ownership: the thread belongs to the WriterThread, which belongs to its owner (the preference
// store, the notifier). It starts in the constructor; Stop(), also run by the destructor, lets
// `write` run one last time and joins it, so a clean exit writes what was queued. `write` may touch
// only what its owner guards with its mutex, and must not log (the debug log is the main thread's).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class WriterThread {
public:
    using Write = std::function<bool()>;

    // Asks for a write of what is pending; returns at once.
    void Wake();
    // Returns once a write that began after this call has ended, written or failed: for tests, and
    // for owners that must know their changes reached the disk. At once when the thread has stopped.
    void Flush();
    // Runs `write` a last time and joins the thread; later calls do nothing.
    void Stop();

    explicit WriterThread(Write write, std::chrono::milliseconds retryDelay = std::chrono::seconds(1),
                          std::chrono::milliseconds maxRetryDelay = std::chrono::seconds(30));
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

private:
    void Run();

    Write write_;
    const std::chrono::milliseconds retryDelay_;
    const std::chrono::milliseconds maxRetryDelay_;
    std::mutex mutex_;
    std::condition_variable wake_;      // the thread waits here for work
    std::condition_variable done_;  // Flush waits here for a write to end
    std::uint64_t asked_ = 0;    // Wake and Flush calls so far
    std::uint64_t started_ = 0;  // the value of asked_ when the last write began
    std::uint64_t ended_ = 0;    // the value of started_ when the last write ended
    bool stopping_ = false;
    bool running_ = true;
    std::thread thread_;  // last: started once everything above is ready
};

}  // namespace engine
