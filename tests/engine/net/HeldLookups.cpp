/*
 * Parks look-ups of held names on one condition variable while tests steer them from their own
 * thread. Both sides share a single State under its mutex: Hold clears released and sets a
 * deadline, a parked look-up adds itself to a count and takes itself off as it leaves, and
 * WaitForWaiting and Drain watch that count. Hold has to come before the look-up starts, because
 * while released is true a held name fails at once.
 */
#include "tests/engine/net/HeldLookups.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = true;  // nothing is held until a test asks for it
    int waiting = 0;
    std::chrono::steady_clock::time_point giveUp;
};

State& Shared()
{
    static State* state = new State;  // never destroyed: a resolver thread may still look at it at exit
    return *state;
}

bool IsHeldName(const char* node)
{
    constexpr std::string_view suffix = ".held.test";
    const std::string_view name = node ? node : "";
    // The size test comes first because the subtraction would wrap for a shorter name;
    // "slow-dns.held.test" has 18 characters, so the last 10 are compared from index 8.
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

int HoldLookUp()
{
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    ++state.waiting;
    state.changed.notify_all();
    if (!state.changed.wait_until(lock, state.giveUp, [&] { return state.released; }))
        state.released = true;  // the time limit let it go: whoever waited for it shows up as released()
    --state.waiting;
    state.changed.notify_all();
    return EAI_NONAME;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (IsHeldName(node))
        return HoldLookUp();
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // RTLD_NEXT finds the definition after this one; calling getaddrinfo by name would recurse.
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, result);
}

namespace HeldLookups {

void Hold(std::chrono::seconds limit)
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.released = false;
    state.giveUp = std::chrono::steady_clock::now() + limit;
}

void Release()
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.released = true;
    state.changed.notify_all();
}

bool released()
{
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.released;
}

bool WaitForWaiting(int count)
{
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    return state.changed.wait_for(lock, std::chrono::seconds(10), [&] { return state.waiting >= count; });
}

void Drain()
{
    Release();
    State& state = Shared();
    std::unique_lock lock(state.mutex);
    state.changed.wait_for(lock, std::chrono::seconds(10), [&] { return state.waiting == 0; });
}

}  // namespace HeldLookups
