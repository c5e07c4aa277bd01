// The navigation layer on the Environment's landscape (1024 m x 1024 m of terrain and its rocks):
// building the mesh from the scene's geometry (with one and with four worker threads), reading the
// baked mesh as the surface does at load (collect the geometry, fingerprint it, read and check the
// file), and one path query across the meadow and the hills.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

std::unique_ptr<engine::Engine> EnvironmentEngine()
{
    auto engine = std::make_unique<engine::Engine>();
    GameSetup::Prepare(*engine);
    engine->contentRoot = QM_SOURCE_CONTENT;
    engine->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    std::string error;
    if (!engine->scenes.LoadSceneNow("Environment", engine::LoadSceneMode::Single, error))
        return nullptr;
    return engine;
}

const engine::NavMeshSurface* EnvironmentSurface(const engine::Engine& engine)
{
    return engine.FindObjectOfType<engine::NavMeshSurface>();
}

void EnvironmentBuild(benchmark::State& state)
{
    auto engine = EnvironmentEngine();
    const auto* surface = engine ? EnvironmentSurface(*engine) : nullptr;
    if (!surface) {
        state.SkipWithError("no Environment scene with a NavMeshSurface");
        return;
    }
    int polygons = 0;
    for (auto _ : state) {
        engine::NavMeshSource source;
        surface->Collect(source);
        std::string error;
        auto mesh = engine::NavMeshBuilder::Build(source, surface->settings(), error, static_cast<int>(state.range(0)));
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        polygons = mesh->polygonCount();
    }
    state.counters["polygons"] = polygons;
}

void EnvironmentBakedLoad(benchmark::State& state)
{
    auto engine = EnvironmentEngine();
    const auto* surface = engine ? EnvironmentSurface(*engine) : nullptr;
    if (!surface || surface->bakedMesh.empty()) {
        state.SkipWithError("no baked mesh named by the Environment's NavMeshSurface");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::NavMeshSource source;
        surface->Collect(source);
        const std::uint64_t hash = engine::NavMeshBuilder::SourceHash(source, surface->settings());
        std::ifstream file(std::string(QM_SOURCE_CONTENT) + "/" + surface->bakedMesh, std::ios::binary);
        const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), {}};
        std::string error;
        auto mesh = engine::NavMesh::Read(data, error);
        if (!mesh || mesh->sourceHash != hash) {
            state.SkipWithError(mesh ? "the baked mesh is stale: run tools/navbake" : error.c_str());
            return;
        }
        bytes = data.size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void PathQuery(benchmark::State& state)
{
    auto engine = EnvironmentEngine();
    auto* nav = engine ? engine->GetSystem<engine::NavigationSystem>() : nullptr;
    if (!nav || !nav->navMesh()) {
        state.SkipWithError("the Environment has no navigation mesh");
        return;
    }
    engine::NavMeshPath path;
    // From the level 0 start over the meadow to the far side of the hills east of it.
    const engine::Vector3 from(439.0f, 22.2f, 418.0f), to(560.0f, 20.0f, 470.0f);
    const auto before = AllocationCounter::count();
    for (auto _ : state) {
        nav->CalculatePath(from, to, engine::NavigationSystem::kAllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["allocations_per_query"] =
        static_cast<double>(AllocationCounter::count() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(EnvironmentBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EnvironmentBakedLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
