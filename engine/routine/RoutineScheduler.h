#pragma once
// Runs the engine's routines. Each started routine is a task owned here; the task ends when its
// coroutine chain finishes, when it is stopped, or when its owning object is deactivated or destroyed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class GameObject;

class RoutineScheduler {
public:
    struct Clock {
        double game = 0.0;  // game time, seconds
        double real = 0.0;  // real time, seconds
        long frame = 0;
    };

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, Component& owner, const Clock& now);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    void StopAllOnObject(const GameObject& object);
    // Resumes every task whose wait is over. Tasks started during this call wait for the next one.
    void ResumeDue(const Clock& now);
    int runningCount() const;

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

private:
    struct Task {
        std::uint64_t id = 0;
        Routine::Handle top;
        std::unique_ptr<RoutineState> state;
        Ref<Component> owner;
        const GameObject* object = nullptr;  // compared only, never dereferenced
        bool dead = false;
    };

    bool IsDue(const Task& task, const Clock& now) const;
    void Resume(Task& task, const Clock& now);
    void Kill(Task& task);
    void Compact();

    std::vector<Task> tasks_;
    std::vector<std::unique_ptr<RoutineState>> spareStates_;  // of finished tasks, reused by Start
    std::vector<std::uint64_t> running_;  // tasks being resumed right now, innermost last
    std::uint64_t nextId_ = 1;
    int resumeDepth_ = 0;  // > 0 while ResumeDue runs; killed tasks are compacted afterwards
};

}  // namespace engine
