// Physics step cost as the work grows: 10-1,000 boxes falling (no contacts) or resting on a floor
// (settled, so asleep), and 1,000-10,000 static colliders that do not move.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

engine::BoxCollider& Box(engine::Engine& engine, const std::string& name, const engine::Vector3& at,
                         const engine::Vector3& size)
{
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().setPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
}

// range(0) boxes on a 2 m grid; range(1) = 1: resting on a floor and settled for 6 s, 0: falling
// from high above with nothing below.
void Bodies(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool resting = state.range(1) != 0;
    engine::Engine engine;
    engine.AddSystem<engine::PhysicsWorld>();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    if (resting)
        Box(engine, "Floor", {side, -0.5f, side}, {4.0f * side, 1.0f, 4.0f * side});
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        const engine::Vector3 at(2.0f * (i % side), resting ? 0.5f : 10000.0f, 2.0f * (i / side));
        bodies.push_back(&Box(engine, "B" + std::to_string(i), at, {1, 1, 1}).gameObject().AddComponent<engine::Rigidbody>());
    }
    for (int i = 0; i < (resting ? 300 : 5); ++i)
        engine.Frame(kStep);
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        engine.Frame(kStep);
    int asleep = 0;
    for (const engine::Rigidbody* body : bodies)
        asleep += body->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = asleep;
    state.counters["us_per_body"] =
        benchmark::Counter(static_cast<double>(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    state.SetLabel(AllocationCounter::PerUnit(before, static_cast<double>(state.iterations()), "step"));
}

void StaticColliders(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.AddSystem<engine::PhysicsWorld>();
    for (int i = 0; i < count; ++i)
        Box(engine, "S" + std::to_string(i), {3.0f * (i % 100), 0.0f, 3.0f * (i / 100)}, {1, 1, 1});
    engine.Frame(kStep);
    for (auto _ : state)
        engine.Frame(kStep);
}

}  // namespace

BENCHMARK(Bodies)
    ->ArgsProduct({{10, 100, 300, 1000}, {0, 1}})
    ->ArgNames({"bodies", "resting"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StaticColliders)->Arg(1000)->Arg(3000)->Arg(10000)->ArgNames({"colliders"})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
