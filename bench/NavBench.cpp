// The navigation layer on the Environment's landscape (1024 m x 1024 m of terrain and its rocks):
// building the mesh from the scene's geometry (with one and with four worker threads), reading the
// baked mesh as the surface does at load (collect the geometry, fingerprint it, read and check the
// file), one path query across the meadow and the hills, and a steady frame of level 3 with ten
// prey animals on their agents and ten crows on their track carts, with the bird and the HUD (as a
// share of the 16.7 ms budget of a 60 Hz frame) and its heap allocations.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "bench/SteadyFrames.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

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
        std::ifstream file(std::string(QM_SOURCE_CONTENT) + "/" + surface->bakedMesh, std::ios::binary | std::ios::ate);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(file.tellg()));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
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

// Copies of `path` under its own parent until there are `count`, each `step` further along x.
bool FillWith(engine::Engine& engine, const std::string& path, int count, const engine::Vector3& step)
{
    engine::GameObject* original = engine.FindByPath(path);
    if (!original)
        return false;
    original->SetActive(true);
    engine::Transform* parent = original->transform().parent();
    for (int i = 1; i < count; ++i) {
        engine::GameObject* copy = engine.Instantiate(*original, parent);
        if (!copy)
            return false;
        copy->SetActive(true);
        copy->transform().setPosition(original->transform().position() + step * static_cast<float>(i));
    }
    return true;
}

void CreaturesFrame(benchmark::State& state)
{
    auto engine = std::make_unique<engine::Engine>();
    GameSetup::Prepare(*engine);
    engine->contentRoot = QM_SOURCE_CONTENT;
    engine->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine->preferences().SetInt("Activity", 3);
    engine->preferences().SetInt("TotalLevels", 5);
    engine->scenes.LoadSceneAsync("Gameplay");
    for (int i = 0; i < 60 * 7; ++i)
        engine->Frame(kFrame);
    const engine::GameObject* level = engine->FindByPath("/Level3");
    if (!level || !level->activeInHierarchy()) {
        state.SkipWithError("level 3 did not start");
        return;
    }
    // Five foxes and five deer spread over the shore, ten crows on the shared track (the originals
    // are the first of each; every copy starts a little further along).
    if (!FillWith(*engine, "/Level3/Fox", 5, {3.0f, 0.0f, 4.0f}) || !FillWith(*engine, "/Level3/Deer", 5, {-3.0f, 0.0f, 4.0f}) ||
        !FillWith(*engine, "/Level3/Crows/Crow0", 8, {0.0f, 0.0f, 0.0f}) ||
        !engine->FindByPath("/Level3/Crows/Crow1") || !engine->FindByPath("/Level3/Crows/Crow2")) {
        state.SkipWithError("level 3 has no fox, deer or crows to copy");
        return;
    }
    engine->FindByPath("/Level3/Crows/Crow1")->SetActive(true);
    engine->FindByPath("/Level3/Crows/Crow2")->SetActive(true);
    engine->input.SetAxis("Vertical", 1.0f);
    engine->input.SetAxis("Mouse X", 0.1f);
    for (int i = 0; i < 180; ++i)
        engine->Frame(kFrame);
    MeasureSteadyFrames(state, *engine);
}

}  // namespace

BENCHMARK(EnvironmentBuild)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EnvironmentBakedLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(CreaturesFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_MAIN();
