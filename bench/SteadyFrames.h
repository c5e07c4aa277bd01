#pragma once
// The steady part of a gameplay benchmark: runs one engine frame of 1/60 s per iteration and
// reports heap allocations per frame (at the malloc level) and the share of the 16.7 ms frame
// budget the frames took, as counters "allocations_per_frame" and "budget_share_percent".

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

inline void MeasureSteadyFrames(benchmark::State& state, engine::Engine& engine)
{
    constexpr double kFrame = 1.0 / 60.0;
    constexpr double kBudgetNs = kFrame * 1e9;
    const auto before = AllocationCounter::count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.Frame(kFrame);
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(AllocationCounter::count() - before) / frames;
    state.counters["budget_share_percent"] = 100.0 * elapsedNs / frames / kBudgetNs;
}
