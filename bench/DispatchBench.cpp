// The game manager's per-frame list against the engine calling a virtual per-frame method, both on
// 10,000 components (all on one object, or one component per object as in a real scene), the heap
// allocations made while the list runs (the target is none), and registering 1k-10k entries.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "core/IUpdateOptimizer.h"
#include "engine/core/Engine.h"
#include "engine/event/CallbackList.h"
#include "engine/registry/TypeBuilder.h"

namespace {

constexpr int kComponents = 10000;

class Listed : public engine::Component, public IUpdateOptimizer {
public:
    long ticks = 0;
    void AddUpdate() override {}
    void RemoveUpdate() override {}
    void TickUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

// The baseline: the engine's own per-frame call, a virtual Update on each component seen only as an
// engine::Component (as the engine's dispatch lists hold them).
class Updated : public engine::Component {
public:
    long ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// range(0) = 1: each component on its own object; 0: all on one object.
template <class T>
std::vector<T*> Make(engine::Engine& engine, bool onePerObject)
{
    std::vector<T*> components;
    engine::GameObject* holder = &engine.CreateGameObject("Holder");
    for (int i = 0; i < kComponents; ++i) {
        if (onePerObject)
            holder = &engine.CreateGameObject("Holder");
        components.push_back(&holder->AddComponent<T>());
    }
    return components;
}

void ListTick(benchmark::State& state)
{
    engine::Engine engine;
    auto& manager = engine.CreateGameObject("GM").AddComponent<Kest::GameManager>();
    // As in a scene load: every component exists before the first one registers.
    const std::vector<Listed*> components = Make<Listed>(engine, state.range(0) != 0);
    for (Listed* c : components)
        manager.m_TickUpdate.Add(Kest::GameManager::TickOf(c));
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        manager.m_TickUpdate.Run();
    state.SetLabel(AllocationCounter::PerUnit(before, static_cast<double>(state.iterations()), "run"));
}

void VirtualBaseline(benchmark::State& state)
{
    engine::Engine engine;
    const std::vector<Updated*> typed = Make<Updated>(engine, state.range(0) != 0);
    const std::vector<engine::Component*> components(typed.begin(), typed.end());
    benchmark::DoNotOptimize(components.data());
    for (auto _ : state) {
        for (engine::Component* c : components)
            c->Update();
    }
}

// Adding range(0) entries to an empty list (outside any run), then removing them all.
void ListAddRemove(benchmark::State& state)
{
    engine::Engine engine;
    const std::vector<Listed*> components = Make<Listed>(engine, true);
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        engine::CallbackList list;
        for (std::size_t i = 0; i < count; ++i)
            list.Add(Kest::GameManager::TickOf(components[i]));
        for (std::size_t i = count; i-- > 0;)
            list.Remove(Kest::GameManager::TickOf(components[i]));
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["ns_per_add_and_remove"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Adding range(0) entries alone.
void ListAdd(benchmark::State& state)
{
    engine::Engine engine;
    const std::vector<Listed*> components = Make<Listed>(engine, true);
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        engine::CallbackList list;
        for (std::size_t i = 0; i < count; ++i)
            list.Add(Kest::GameManager::TickOf(components[i]));
        benchmark::DoNotOptimize(list.size());
        state.PauseTiming();
        list = engine::CallbackList();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(VirtualBaseline)->Arg(0)->Arg(1)->ArgNames({"one_per_object"})->Unit(benchmark::kMicrosecond);
BENCHMARK(ListTick)->Arg(0)->Arg(1)->ArgNames({"one_per_object"})->Unit(benchmark::kMicrosecond);
BENCHMARK(ListAdd)->Arg(1000)->Arg(3000)->Arg(10000)->ArgNames({"entries"})->Unit(benchmark::kMillisecond);
BENCHMARK(ListAddRemove)->Arg(1000)->Arg(3000)->Arg(10000)->ArgNames({"entries"})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
