// World placement at depths 1-200: reading an unchanged transform (served from the cache, so the
// same at any depth), its world matrix, and a read of the deepest transform after its root moved
// (one recompute down the chain, linear in depth).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// A chain of `depth` objects, each a little moved, turned and scaled; returns the deepest.
engine::Transform& Chain(engine::Engine& engine, int depth, engine::Transform*& root)
{
    engine::Transform* at = nullptr;
    for (int i = 0; i < depth; ++i) {
        engine::Transform& next = engine.CreateGameObject("L" + std::to_string(i)).transform();
        if (at)
            next.SetParent(at, false);
        next.localPosition = engine::Vector3(0.1f, 0.2f, 0.3f);
        next.localRotation = engine::Quat::Euler(1.0f, 2.0f, 3.0f);
        next.localScale = engine::Vector3(1.001f);
        at = &next;
        if (i == 0)
            root = at;
    }
    return *at;
}

void WorldRead(benchmark::State& state)
{
    engine::Engine engine;
    engine::Transform* root = nullptr;
    engine::Transform& leaf = Chain(engine, static_cast<int>(state.range(0)), root);
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf.position());
        benchmark::DoNotOptimize(leaf.rotation());
    }
}

void MatrixRead(benchmark::State& state)
{
    engine::Engine engine;
    engine::Transform* root = nullptr;
    engine::Transform& leaf = Chain(engine, static_cast<int>(state.range(0)), root);
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf.localToWorldMatrix());
}

void ReadAfterRootMoved(benchmark::State& state)
{
    engine::Engine engine;
    engine::Transform* root = nullptr;
    engine::Transform& leaf = Chain(engine, static_cast<int>(state.range(0)), root);
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        root->localPosition = engine::Vector3(x, 0.0f, 0.0f);
        benchmark::DoNotOptimize(leaf.position());
    }
}

}  // namespace

BENCHMARK(WorldRead)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->ArgNames({"depth"});
BENCHMARK(MatrixRead)->Arg(1)->Arg(25)->Arg(100)->Arg(200)->ArgNames({"depth"});
BENCHMARK(ReadAfterRootMoved)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->ArgNames({"depth"});
BENCHMARK_MAIN();
