// The cost of an empty-scene frame, and the load of a generated 1,000-object scene file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace {

void EmptyFrame(benchmark::State& state)
{
    engine::Engine engine;
    GameSetup::Prepare(engine);
    engine.CreateScene("Empty");
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["allocations_per_frame"] =
        static_cast<double>(AllocationCounter::count() - before) / static_cast<double>(state.iterations());
}

// 1,000 objects: 100 roots of 9 children each, every object with a transform and most with widgets
// and wired events.
std::string GeneratedScene()
{
    std::string json = R"({"objects": [)";
    for (int root = 0; root < 100; ++root) {
        json += root ? "," : "";
        json += R"({"name": "R)" + std::to_string(root) +
                R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]}, "components": [{"type": "CanvasGroup"}], "children": [)";
        for (int child = 0; child < 9; ++child) {
            json += child ? "," : "";
            json += R"({"name": "C)" + std::to_string(child) + R"(", "layer": 3, "components": [{"type": "Text", "fields": {"text": "x"}},)" +
                    R"({"type": "Button", "fields": {"onClick": [{"target": "/R)" + std::to_string(root) +
                    R"(", "call": "SetActive", "arg": true}]}}]})";
        }
        json += "]}";
    }
    return json + "]}";
}

void LoadThousandObjects(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-scenes";
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "Thousand.scene.json") << GeneratedScene();
    engine::Engine engine;
    GameSetup::Prepare(engine);
    engine.contentRoot = folder.string();
    for (auto _ : state) {
        std::string error;
        if (!engine.scenes.LoadSceneNow("Thousand", engine::LoadSceneMode::Single, error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
