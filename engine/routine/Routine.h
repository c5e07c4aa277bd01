#pragma once
// Routines: C++20 coroutines that a component starts and the engine resumes once per frame, after
// Update. A routine may co_await:
//   NextFrame{}                  resume on the next frame
//   WaitForSeconds{t}            resume once t seconds of game time (scaled) have passed
//   WaitForSecondsRealtime{t}    resume once t seconds of real time have passed
//   WaitUntil{pred}              resume on the first frame pred() is true (checked once per frame)
//   another Routine              run it to its end, then carry on
// A routine belongs to its component's object and ends when that object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {

// What the innermost running coroutine of a routine is waiting for.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::None;
    double until = 0.0;  // seconds on the clock named by kind
    std::function<bool()> predicate;
};

// Shared by every coroutine in one routine's chain; owned by the scheduler's task record.
struct RoutineState {
    std::coroutine_handle<> leaf;  // the innermost coroutine, the one that is suspended
    RoutineWait wait;
    double gameNow = 0.0;  // clocks at the moment of suspension, filled by the scheduler
    double realNow = 0.0;
    long frame = 0;        // frame in which it last ran; a wait never ends in that same frame
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any

        // Frames come from a pool: starting a routine allocates nothing in steady state.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
            {
                promise_type& promise = self.promise();
                if (promise.continuation) {
                    promise.state->leaf = promise.continuation;
                    return promise.continuation;
                }
                promise.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Awaiting a routine runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept
        {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            parent.promise().state->leaf = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (handle_)
            handle_.destroy();
    }

private:
    Handle handle_;
};

// Identifies a started routine; 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
template <class Setter>
struct WaitAwaiter {
    Setter set;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle self) { set(*self.promise().state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
    auto operator co_await() const noexcept
    {
        auto set = [](RoutineState& state) { state.wait = {RoutineWait::Kind::NextFrame, 0.0, {}}; };
        return detail::WaitAwaiter<decltype(set)>{set};
    }
};

namespace detail {
// Waits `seconds` on the clock named by K, counted from the moment the routine suspends.
template <RoutineWait::Kind K>
struct TimedWait {
    double seconds = 0.0;
    auto operator co_await() const noexcept
    {
        auto set = [s = seconds](RoutineState& state) {
            const double now = K == RoutineWait::Kind::GameTime ? state.gameNow : state.realNow;
            state.wait = {K, now + s, {}};
        };
        return WaitAwaiter<decltype(set)>{set};
    }
};
}  // namespace detail

using WaitForSeconds = detail::TimedWait<RoutineWait::Kind::GameTime>;
using WaitForSecondsRealtime = detail::TimedWait<RoutineWait::Kind::RealTime>;

struct WaitUntil {
    std::function<bool()> predicate;
    auto operator co_await() && noexcept
    {
        auto set = [p = std::move(predicate)](RoutineState& state) mutable {
            state.wait = {RoutineWait::Kind::Until, 0.0, std::move(p)};
        };
        return detail::WaitAwaiter<decltype(set)>{std::move(set)};
    }
};

}  // namespace engine
