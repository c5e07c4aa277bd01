// The Playground run headless: the simulation cost of a steady frame (as a share of the 16.7 ms
// budget of a 60 Hz frame), the heap allocations of a steady frame, and the cost of one Move.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/CharacterController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetNs = kFrame * 1e9;

// A Playground with the bird walking forward and the look stick held a little to the side, settled
// for two seconds so that every first-use allocation is behind it.
struct Playground {
    engine::Engine engine;
    bool loaded = false;

    explicit Playground(bool flying)
    {
        GameSetup::Prepare(engine);
        engine.contentRoot = QM_SOURCE_CONTENT;
        std::string error;
        loaded = engine.scenes.LoadSceneNow("Playground", engine::LoadSceneMode::Single, error);
        engine.input.SetAxis("Vertical", 1.0f);
        engine.input.SetAxis("Mouse X", 0.2f);
        for (int i = 0; i < 60; ++i)
            engine.Frame(kFrame);
        if (flying)
            engine.input.PressKey("E");
        for (int i = 0; i < 60; ++i)
            engine.Frame(kFrame);
    }
};

void SteadyFrame(benchmark::State& state)
{
    Playground world(state.range(0) != 0);
    if (!world.loaded) {
        state.SkipWithError("the Playground did not load");
        return;
    }
    const auto before = AllocationCounter::count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.engine.Frame(kFrame);
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(AllocationCounter::count() - before) / frames;
    state.counters["budget_share_percent"] = 100.0 * elapsedNs / frames / kBudgetNs;
}

void OneMove(benchmark::State& state)
{
    Playground world(false);
    engine::GameObject* bird = world.engine.FindByPath("/Player");
    auto* controller = bird ? bird->GetComponent<Kest::CharacterController>() : nullptr;
    if (!controller) {
        state.SkipWithError("no bird in the Playground");
        return;
    }
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        controller->Move({0.0f, 0.0f, 1.0f}, false);
    state.counters["allocations_per_move"] =
        static_cast<double>(AllocationCounter::count() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(SteadyFrame)->Arg(0)->Arg(1)->ArgNames({"flying"})->Unit(benchmark::kMicrosecond);
BENCHMARK(OneMove)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
