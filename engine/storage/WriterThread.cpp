/*
 * Runs an owner's write on one background thread, on request and again after a failure. Requests
 * are counted, not queued: Run copies asked_ to started_ before a write and started_ to ended_
 * after it, so one write answers every request made before it began.
 */
#include "engine/storage/WriterThread.h"

#include <algorithm>
#include <utility>

namespace engine {

void WriterThread::Wake()
{
    {
        std::lock_guard lock(mutex_);
        ++asked_;
    }
    wake_.notify_one();
}

void WriterThread::Flush()
{
    std::unique_lock lock(mutex_);
    // A write already under way does not count: with asked_ and started_ at 4 the ticket is 5, and
    // that write ends with ended_ at 4.
    const std::uint64_t ticket = ++asked_;
    wake_.notify_one();
    done_.wait(lock, [&] { return ended_ >= ticket || !running_; });
}

void WriterThread::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

WriterThread::WriterThread(Write write, std::chrono::milliseconds retryDelay, std::chrono::milliseconds maxRetryDelay)
    : write_(std::move(write)), retryDelay_(retryDelay), maxRetryDelay_(std::max(retryDelay, maxRetryDelay)),
      thread_([this] { Run(); })
{
}

WriterThread::~WriterThread()
{
    Stop();
}

void WriterThread::Run()
{
    std::unique_lock lock(mutex_);
    bool failing = false;
    std::chrono::milliseconds delay = retryDelay_;
    for (;;) {
        const auto asked = [this] { return asked_ != started_ || stopping_; };
        if (!failing)
            wake_.wait(lock, asked);
        else
            wake_.wait_for(lock, delay, asked);  // runs out into a retry of what failed
        // Read before the write, so a stop asked for during one still gets another.
        const bool last = stopping_;
        started_ = asked_;
        lock.unlock();
        bool written = false;
        try {
            written = write_();
        } catch (...) {
            written = false;  // an owner's write that throws is a failed write, not the end of the thread
        }
        lock.lock();
        ended_ = started_;
        // By default the waits between failures run 1, 2, 4, 8, 16, then 30 seconds.
        delay = written ? retryDelay_ : failing ? std::min(delay * 2, maxRetryDelay_) : retryDelay_;
        failing = !written;
        if (last) {
            running_ = false;
            done_.notify_all();
            return;
        }
        done_.notify_all();
    }
}

}  // namespace engine
