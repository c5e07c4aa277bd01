// The game manager's per-frame list against the engine calling a virtual per-frame method, both on
// 10,000 components, and the heap allocations made while the list runs (the target is none).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "core/IUpdateOptimizer.h"
#include "engine/core/Engine.h"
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

void ListTick(benchmark::State& state)
{
    engine::Engine engine;
    auto& manager = engine.CreateGameObject("GM").AddComponent<Kest::GameManager>();
    auto& holder = engine.CreateGameObject("Holder");
    // As in a scene load: every component exists before the first one registers.
    std::vector<Listed*> components;
    for (int i = 0; i < kComponents; ++i)
        components.push_back(&holder.AddComponent<Listed>());
    for (Listed* c : components)
        manager.m_TickUpdate.Add(Kest::GameManager::TickOf(c));
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        manager.m_TickUpdate.Run();
    state.counters["allocations_per_tick"] =
        static_cast<double>(AllocationCounter::count() - before) / static_cast<double>(state.iterations());
}

void VirtualBaseline(benchmark::State& state)
{
    engine::Engine engine;
    auto& holder = engine.CreateGameObject("Holder");
    std::vector<engine::Component*> components;
    for (int i = 0; i < kComponents; ++i)
        components.push_back(&holder.AddComponent<Updated>());
    benchmark::DoNotOptimize(components.data());
    for (auto _ : state) {
        for (engine::Component* c : components)
            c->Update();
    }
}

}  // namespace

BENCHMARK(VirtualBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
