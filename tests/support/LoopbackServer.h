#pragma once
// A web server on 127.0.0.1 for tests of web requests, on a port the system picks, serving on its
// own thread until the test ends. Handlers are cpp-httplib's; `Held` answers only once Release is
// called (or the server stops), so a test of a time-out never waits on a sleeping server.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    httplib::Server server;

    LoopbackServer()
    {
        server.set_keep_alive_max_count(1);  // one request per connection: stopping never waits on an idle one
        server.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            WaitForRelease();
            response.set_content("late", "text/plain");
        });
    }
    ~LoopbackServer() { Stop(); }

    // Binds and starts serving; false when no port could be bound.
    bool Start()
    {
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0)
            return false;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        return true;
    }
    void Stop()
    {
        Release();
        if (thread_.joinable()) {
            // A stop() before the accept loop began would be lost: wait for it (a few seconds at most).
            for (int i = 0; i < 5000 && !server.is_running(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            server.stop();
            thread_.join();
        }
    }
    // Lets the held requests answer.
    void Release()
    {
        std::lock_guard lock(mutex_);
        released = true;
        released_.notify_all();
    }
    // For handlers: returns once Release has been called (30 s at most).
    void WaitForRelease()
    {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
    }
    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The request targets (path and query, as sent) the server has seen, in order.
    std::vector<std::string> Targets()
    {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    void Record(const httplib::Request& request)
    {
        std::lock_guard lock(mutex_);
        targets_.push_back(request.target);
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
    std::vector<std::string> targets_;
    std::thread thread_;
    int port_ = 0;
};
