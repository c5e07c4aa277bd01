// The cost of an empty-scene frame; scene loads of 1k-50k objects whose events refer across many
// roots (time per object should stay flat); and unloading scenes of 10k-200k roots.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace {

void EmptyFrame(benchmark::State& state)
{
    engine::Engine engine;
    GameSetup::Prepare(engine);
    engine.CreateScene("Empty");
    // Taken after set-up, so allocations made while building the engine and its scene stay out of
    // the label.
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.SetLabel(AllocationCounter::PerUnit(before, static_cast<double>(state.iterations()), "frame"));
}

// `objects` objects: roots of 9 children each, every object with a transform and most with widgets;
// each child's button refers to a child of another root, spread over the whole scene.
std::string GeneratedScene(int objects)
{
    // A root and its 9 children make 10 objects, so the count rounds down to a multiple of ten:
    // 1005 gives 100 roots.
    const int roots = objects / 10;
    std::string json = R"({"objects": [)";
    for (int root = 0; root < roots; ++root) {
        json += root ? "," : "";
        json += R"({"name": "R)" + std::to_string(root) +
                R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]}, "components": [{"type": "CanvasGroup"}], "children": [)";
        for (int child = 0; child < 9; ++child) {
            // The multipliers scatter the targets, and the remainder keeps them on an existing
            // root. With 100 roots, root 1 and child 2 give (7919 + 209458) % 100 = 77, and the
            // button targets /R77/C6.
            const int other = static_cast<int>((root * 7919ll + child * 104729ll) % roots);
            json += child ? "," : "";
            json += R"({"name": "C)" + std::to_string(child) + R"(", "layer": 3, "components": [{"type": "Text", "fields": {"text": "x"}},)" +
                    R"({"type": "Button", "fields": {"onClick": [{"target": "/R)" + std::to_string(other) + "/C" +
                    std::to_string(8 - child) + R"(", "call": "SetActive", "arg": true}]}}]})";
        }
        json += "]}";
    }
    return json + "]}";
}

void LoadObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("qm-bench-scenes-" + std::to_string(objects));
    std::filesystem::create_directories(folder / "scenes");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the first load.
    std::ofstream(folder / "scenes" / "Generated.scene.json") << GeneratedScene(objects);
    engine::Engine engine;
    GameSetup::Prepare(engine);
    engine.contentRoot = folder.string();
    for (auto _ : state) {
        std::string error;
        if (!engine.scenes.LoadSceneNow("Generated", engine::LoadSceneMode::Single, error))
            state.SkipWithError(error.c_str());
    }
    // The inverted rate is the time of one iteration divided by objects * 1e-6, which is
    // microseconds per object: 10000 objects in 50 ms give 0.05 / 0.01 = 5.
    state.counters["us_per_object"] = benchmark::Counter(
        objects * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Removed only after the loop, because the iterations share the one generated file.
    std::filesystem::remove_all(folder);
}

void UnloadRoots(benchmark::State& state)
{
    const int roots = static_cast<int>(state.range(0));
    engine::Engine engine;
    for (auto _ : state) {
        // Building the scene is kept off the clock, so the result covers UnloadScene alone.
        state.PauseTiming();
        engine::Scene& scene = engine.CreateScene("Big");
        for (int i = 0; i < roots; ++i)
            engine.CreateGameObject("R", &scene);
        state.ResumeTiming();
        engine.UnloadScene(scene);
    }
    // Same inversion as in LoadObjects: 50000 roots unloaded in 100 ms give 0.1 / 0.05 = 2
    // microseconds per root.
    state.counters["us_per_root"] = benchmark::Counter(
        roots * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
// The sizes span a factor of 50, so a cost that grows faster than the scene shows up as a rising
// us_per_object.
BENCHMARK(LoadObjects)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(50000)->ArgNames({"objects"})->Unit(benchmark::kMillisecond);
BENCHMARK(UnloadRoots)->Arg(10000)->Arg(50000)->Arg(200000)->ArgNames({"roots"})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
