#pragma once
// The desktop's network state: the internet counts as reachable while an interface other than the
// loopback has a default route (the kernel's IPv4 and IPv6 route tables in /proc), and, where
// NetworkManager runs, as long as its connectivity is not "none", "limited" or "portal" (its
// answer wins over the routes when it gives one). Where neither can be read, the internet counts
// as reachable: no source is no sign of a fault.
//
// The route tables are read once when this is made (a few microseconds, so the first frame knows),
// then the state is checked again on a thread of its own every `recheck` of wall-clock time:
// `nmcli --terse networking connectivity` (NetworkManager's last known state; it makes no check of
// its own), started with posix_spawnp and an argument vector, its output read for at most
// `askTimeout` before it is killed. A helper that is not installed is not asked again in this run.
// Destroying this stops the thread within one short slice of a wait.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/device/NetworkState.h"

namespace engine {

class SystemNetworkState : public NetworkState {
public:
    enum class Verdict { Unknown, Reachable, NotReachable };

    struct Sources {
        std::string ipv4Routes = "/proc/net/route";
        std::string ipv6Routes = "/proc/net/ipv6_route";
        std::string networkManager = "nmcli";  // looked up on PATH; empty: not asked
        std::chrono::milliseconds recheck{10000};
        std::chrono::milliseconds askTimeout{2000};
    };

    bool Reachable() const override { return verdict_.load() != Verdict::NotReachable; }
    // Checks finished on the thread so far (tests wait for one).
    int checks() const { return checks_.load(); }

    // The system's own route tables and NetworkManager.
    SystemNetworkState();
    explicit SystemNetworkState(Sources sources);
    ~SystemNetworkState() override;
    SystemNetworkState(const SystemNetworkState&) = delete;
    SystemNetworkState& operator=(const SystemNetworkState&) = delete;

    // What the route tables say (their text, as in /proc); Unknown when neither could be read.
    static Verdict FromRoutes(const std::string* ipv4, const std::string* ipv6);
    // What NetworkManager's connectivity word says ("full\n" ...); Unknown for anything else.
    static Verdict FromNetworkManager(std::string_view output);
    // NetworkManager's verdict when it gave one, else the routes'.
    static Verdict Combine(Verdict networkManager, Verdict routes);

private:
    Verdict CheckRoutes() const;
    Verdict AskNetworkManager();
    void Run();
    // Waits up to `time`; false once a stop was asked for.
    bool Wait(std::chrono::milliseconds time);

    const Sources sources_;
    std::vector<std::string> environment_;  // the process environment with LC_ALL=C, copied once
    bool askNetworkManager_;
    std::atomic<Verdict> verdict_{Verdict::Unknown};
    std::atomic<int> checks_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine
