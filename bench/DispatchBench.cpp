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

// The baseline: what an engine's own per-frame call costs, a virtual call on a component whose class
// the caller does not know.
class Virtual : public engine::Component {
public:
    long ticks = 0;
    virtual void Tick() = 0;
};

class VirtualTicker : public Virtual {
public:
    void Tick() override { benchmark::DoNotOptimize(++ticks); }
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
    std::vector<Virtual*> components;
    for (int i = 0; i < kComponents; ++i)
        components.push_back(&holder.AddComponent<VirtualTicker>());
    for (auto _ : state) {
        for (Virtual* c : components)
            c->Tick();
    }
}

}  // namespace

BENCHMARK(VirtualBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
