// The renderer at 1280 x 720 on the Playground, and on level 0 (the Gameplay scene over the 1 km
// Environment terrain, its briefing on screen): frames per second of the whole drawn frame (one
// game frame, the world drawn, buffers swapped, vsync off), draw calls, the renderer's own CPU time
// (scene walk, culling, batching; GL driver time excluded) and heap allocations per steady frame.
// Needs a display; for the software-GL figures run it under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -s "-screen 0 1280x720x24" build/bench/bench_render

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "app/Window.h"
#include "bench/AllocationCounter.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void SceneFrame(benchmark::State& state, const char* scene)
{
    Window window;
    std::string error;
    if (!window.Open("Quillmoss bench", Window::kDefaultWidth, Window::kDefaultHeight, error)) {
        state.SkipWithError(("no window: " + error + " (run under xvfb-run)").c_str());
        return;
    }
    SDL_GL_SetSwapInterval(0);
    engine::Renderer renderer;
    if (!renderer.Create(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        RunOptions options;
        options.scene = scene;
        options.seed = 3;
        options.contentRoot = QM_SOURCE_CONTENT;
        options.dataDir = "/tmp/quillmoss-bench-render";
        std::FILE* log = std::tmpfile();
        GameSession session;
        if (!session.Start(options, log, stderr)) {
            state.SkipWithError((std::string(scene) + " did not load").c_str());
            return;
        }
        engine::Engine& engine = session.engine;
        int width = 0;
        int height = 0;
        window.DrawableSize(width, height);
        engine::FrameStats stats{};
        // The bird walks with the look stick a little to the side; two seconds settle every cache.
        engine.input.SetAxis("Vertical", 1.0f);
        engine.input.SetAxis("Mouse X", 0.2f);
        for (int i = 0; i < 120; ++i) {
            engine.Frame(kFrame);
            renderer.Draw(engine, width, height, stats);
        }
        glFinish();

        double renderCpuMs = 0.0;
        double drawCalls = 0.0;
        double instances = 0.0;
        std::uint64_t drawAllocations = 0;
        const std::uint64_t before = AllocationCounter::count();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            engine.Frame(kFrame);
            // The renderer's own allocations: its CPU half only (the GL driver's mallocs are Mesa's).
            const std::uint64_t beforeDraw = AllocationCounter::count();
            renderer.Prepare(engine, width, height, stats);
            drawAllocations += AllocationCounter::count() - beforeDraw;
            renderer.Present(engine, width, height, stats);
            window.Swap();
            renderCpuMs += stats.renderCpuMs;
            drawCalls += stats.drawCalls;
            instances += stats.instances;
        }
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double frames = static_cast<double>(state.iterations());
        state.counters["fps"] = frames / seconds;
        state.counters["render_cpu_ms"] = renderCpuMs / frames;
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["instances"] = instances / frames;
        state.counters["triangles"] = stats.triangles;
        state.counters["renderer_allocations"] = static_cast<double>(drawAllocations) / frames;
        state.counters["allocations_per_frame"] = static_cast<double>(AllocationCounter::count() - before) / frames;
        std::fclose(log);
    }
    renderer.Release();
}

}  // namespace

BENCHMARK_CAPTURE(SceneFrame, Playground, "Playground")->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK_CAPTURE(SceneFrame, Level0, "Gameplay")->Unit(benchmark::kMillisecond)->MinTime(5.0);

BENCHMARK_MAIN();
