#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

namespace {
constexpr double kClockEpsilon = 1e-9;  // absorbs rounding of summed 1/60 s frames
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component& owner, const Clock& now)
{
    Routine::Handle top = routine.Release();
    if (!top)
        return {};
    Task task;
    task.id = nextId_++;
    task.top = top;
    if (spareStates_.empty()) {
        task.state = std::make_unique<RoutineState>();
    } else {
        task.state = std::move(spareStates_.back());
        spareStates_.pop_back();
        *task.state = RoutineState{};
    }
    task.state->leaf = top;
    top.promise().state = task.state.get();
    task.owner = Ref<Component>(owner);
    task.object = &owner.gameObject();
    const std::uint64_t id = task.id;
    tasks_.push_back(std::move(task));
    // Resume through the index: the routine may start others, which grows the vector.
    const std::size_t index = tasks_.size() - 1;
    Resume(tasks_[index], now);
    if (resumeDepth_ == 0)
        Compact();
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    for (Task& task : tasks_) {
        if (task.id == handle.id && !task.dead)
            Kill(task);
    }
    if (resumeDepth_ == 0)
        Compact();
}

void RoutineScheduler::StopAllOf(const Component& owner)
{
    for (Task& task : tasks_) {
        if (!task.dead && task.owner.RawTarget() == &owner)
            Kill(task);
    }
    if (resumeDepth_ == 0)
        Compact();
}

void RoutineScheduler::StopAllOnObject(const GameObject& object)
{
    for (Task& task : tasks_) {
        if (!task.dead && task.object == &object)
            Kill(task);
    }
    if (resumeDepth_ == 0)
        Compact();
}

void RoutineScheduler::ResumeDue(const Clock& now)
{
    ++resumeDepth_;
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tasks_[i].dead)
            continue;
        if (!tasks_[i].owner) {  // owner destroyed without a stop reaching us
            Kill(tasks_[i]);
            continue;
        }
        if (IsDue(tasks_[i], now))
            Resume(tasks_[i], now);
    }
    --resumeDepth_;
    Compact();
}

int RoutineScheduler::runningCount() const
{
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.dead; }));
}

RoutineScheduler::~RoutineScheduler()
{
    for (Task& task : tasks_) {
        if (!task.dead)
            Kill(task);
    }
}

bool RoutineScheduler::IsDue(const Task& task, const Clock& now) const
{
    const RoutineWait& wait = task.state->wait;
    if (now.frame <= task.state->frame)
        return false;
    switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::GameTime: return now.game + kClockEpsilon >= wait.until;
    case RoutineWait::Kind::RealTime: return now.real + kClockEpsilon >= wait.until;
    case RoutineWait::Kind::Until: return !wait.predicate || wait.predicate();
    }
    return true;
}

void RoutineScheduler::Resume(Task& task, const Clock& now)
{
    // The coroutine may start or stop routines, which can move `task` inside the vector: keep the
    // state pointer and id, and find the task again afterwards.
    RoutineState* state = task.state.get();
    const std::uint64_t id = task.id;
    state->gameNow = now.game;
    state->realNow = now.real;
    state->frame = now.frame;
    state->wait = {};
    ++resumeDepth_;
    running_.push_back(id);
    state->leaf.resume();
    running_.pop_back();
    --resumeDepth_;
    for (Task& again : tasks_) {
        if (again.id != id)
            continue;
        // Finished, or stopped from inside itself: its frame can only go now that it is suspended.
        if (state->done || again.dead) {
            again.dead = false;
            Kill(again);
        }
    }
}

void RoutineScheduler::Kill(Task& task)
{
    task.dead = true;
    if (std::find(running_.begin(), running_.end(), task.id) != running_.end())
        return;  // still on the call stack; Resume destroys it when it suspends
    if (task.top) {
        // Destroying the top frame destroys any awaited child routine held inside it.
        Routine::Handle top = std::exchange(task.top, {});
        top.destroy();
    }
}

void RoutineScheduler::Compact()
{
    // Nothing runs here, so every dead task's frames are gone and its state is free to reuse.
    for (Task& task : tasks_) {
        if (task.dead && task.state)
            spareStates_.push_back(std::move(task.state));
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.dead; }), tasks_.end());
}

}  // namespace engine
