/*
 * Works out whether the machine has a way to the internet from two sources: the kernel's route
 * tables and the connectivity word printed by a NetworkManager helper process. The constructor
 * stores a verdict from the routes, then starts a thread whose Run loop repeats both checks and
 * combines them, with the helper's answer taking precedence. Wait is both the pause between rounds
 * and the test for a stop, so the destructor can end the thread in the middle of a pause or a
 * helper call.
 */
#include "engine/device/SystemNetworkState.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

extern char** environ;

namespace engine {

namespace {

constexpr unsigned long kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;  // RTF_REJECT: an "unreachable" route
constexpr std::size_t kMaxOutput = 256;         // NetworkManager's answer is one short word
constexpr std::chrono::milliseconds kSlice{50};  // how long a read waits before it looks for a stop

// No value means the file could not be opened, which FromRoutes tells apart from a table that
// opened but is empty.
std::optional<std::string> ReadText(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Works for any width, so both "00000000" and "00" count as zero; empty text does not.
bool AllZero(std::string_view hex)
{
    return !hex.empty() && hex.find_first_not_of('0') == std::string_view::npos;
}

// Text that is not a number, or is too large, gives 0: no flag is set, so the route does not count
// as up.
unsigned long Hex(const std::string& text)
{
    try {
        return std::stoul(text, nullptr, 16);
    } catch (...) {
        return 0;
    }
}

// /proc/net/route: a header, then "Iface Destination Gateway Flags RefCnt Use Metric Mask ...".
bool HasIpv4Default(const std::string& table)
{
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refs, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refs >> use >> metric >> mask))
            continue;
        // Both fields must be zero for a default route: destination 00000000 with mask 00000080
        // covers just half of the addresses. Flags 0003 pass, since 0x0003 & 0x0001 is not zero.
        if (iface != "lo" && AllZero(destination) && AllZero(mask) && (Hex(flags) & kRouteUp))
            return true;
    }
    return false;
}

// /proc/net/ipv6_route: "dest dest-len src src-len next-hop metric refs use flags iface", no header.
bool HasIpv6Default(const std::string& table)
{
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, hop, metric, refs, use, flags, iface;
        if (!(fields >> destination >> length >> source >> sourceLength >> hop >> metric >> refs >> use >> flags >> iface))
            continue;
        const unsigned long bits = Hex(flags);
        // Here the prefix length takes the mask's place, 00 being the default route. Flags
        // 00000201 are up but also carry the reject bit, so such a route is passed over.
        if (iface != "lo" && AllZero(destination) && AllZero(length) && (bits & kRouteUp) && !(bits & kRouteReject))
            return true;
    }
    return false;
}

}  // namespace

SystemNetworkState::Verdict SystemNetworkState::FromRoutes(const std::string* ipv4, const std::string* ipv6)
{
    // One readable table is enough for a verdict; without a default route in it the answer is
    // NotReachable, not Unknown.
    if (!ipv4 && !ipv6)
        return Verdict::Unknown;
    const bool route = (ipv4 && HasIpv4Default(*ipv4)) || (ipv6 && HasIpv6Default(*ipv6));
    return route ? Verdict::Reachable : Verdict::NotReachable;
}

SystemNetworkState::Verdict SystemNetworkState::FromNetworkManager(std::string_view output)
{
    // The helper's line break is cut off: for "full\n" end is 3 and the word is the first 4
    // characters. Blank output becomes an empty word and ends as Unknown.
    const auto end = output.find_last_not_of(" \t\r\n");
    const std::string_view word = end == std::string_view::npos ? std::string_view() : output.substr(0, end + 1);
    if (word == "full")
        return Verdict::Reachable;
    if (word == "none" || word == "limited" || word == "portal")
        return Verdict::NotReachable;
    return Verdict::Unknown;
}

SystemNetworkState::Verdict SystemNetworkState::Combine(Verdict networkManager, Verdict routes)
{
    // A known answer wins in both directions: "limited" gives NotReachable even when a default
    // route exists.
    return networkManager != Verdict::Unknown ? networkManager : routes;
}

SystemNetworkState::SystemNetworkState() : SystemNetworkState(Sources{}) {}

SystemNetworkState::SystemNetworkState(Sources sources)
    : sources_(std::move(sources)), askNetworkManager_(!sources_.networkManager.empty())
{
    // Existing LC_ALL entries are left out so that the one appended below is the sole setting the
    // helper sees.
    for (char** variable = environ; variable && *variable; ++variable) {
        if (std::string_view(*variable).rfind("LC_ALL=", 0) != 0)
            environment_.emplace_back(*variable);
    }
    environment_.emplace_back("LC_ALL=C");  // the connectivity word untranslated
    // Checked here, before the thread starts, so a verdict from the routes is in place when the
    // constructor returns, without waiting for the helper.
    verdict_ = CheckRoutes();
    thread_ = std::thread([this] { Run(); });
}

SystemNetworkState::~SystemNetworkState()
{
    {
        // Setting the flag under the mutex keeps the thread from testing it, missing the
        // notification and then sleeping out the full pause.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// --- helpers ---

SystemNetworkState::Verdict SystemNetworkState::CheckRoutes() const
{
    const std::optional<std::string> ipv4 = ReadText(sources_.ipv4Routes);
    const std::optional<std::string> ipv6 = ReadText(sources_.ipv6Routes);
    return FromRoutes(ipv4 ? &*ipv4 : nullptr, ipv6 ? &*ipv6 : nullptr);
}

SystemNetworkState::Verdict SystemNetworkState::AskNetworkManager()
{
    int pipe[2];
    // Both pipe ends close on exec, while the copy that dup2 makes as the child's standard output
    // stays open.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return Verdict::Unknown;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = sources_.networkManager, terse = "--terse", group = "networking", what = "connectivity";
    char* argv[] = {program.data(), terse.data(), group.data(), what.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& variable : environment_)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    // Our write end is closed right after this; while it stayed open, read could not report the
    // end of the output when the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        askNetworkManager_ = false;  // not installed: the routes decide for the rest of the run
        return Verdict::Unknown;
    }
    std::string output;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + sources_.askTimeout;
    // Wait with zero time just looks at the stop flag. Together with the poll slice, this notices
    // a stop or the deadline within about 50 ms.
    while (!finished && std::chrono::steady_clock::now() < deadline && Wait(std::chrono::milliseconds(0))) {
        pollfd ready{pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kSlice.count())) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        // Zero is the end of the output. Text past the limit is still read but dropped, so the
        // child does not block on a full pipe; output holds at most 255 + 64 = 319 bytes.
        if (got <= 0)
            finished = true;
        else if (output.size() < kMaxOutput)
            output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    // The kill comes before waitpid, which would otherwise block until the child ended by itself.
    // Reaping it in both cases leaves no zombie process.
    if (!finished)
        ::kill(pid, SIGKILL);  // our own helper, too slow or told to stop
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Verdict::Unknown;  // not running, no answer in time, or an error
    return FromNetworkManager(output);
}

void SystemNetworkState::Run()
{
    // The first round runs at once, so the helper's answer does not wait for a recheck period.
    do {
        const Verdict routes = CheckRoutes();
        const Verdict manager = askNetworkManager_ ? AskNetworkManager() : Verdict::Unknown;
        verdict_ = Combine(manager, routes);
        ++checks_;
    } while (Wait(sources_.recheck));
}

bool SystemNetworkState::Wait(std::chrono::milliseconds time)
{
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wakeups and returns at once if stop_ is already set.
    wake_.wait_for(lock, time, [this] { return stop_; });
    return !stop_;
}

}  // namespace engine
