// The gameplay scene headless: the load of Gameplay with its environment, from the level button's
// scene load to the start of the level's activity (the menu's fixed 2.5 s wait is not part of it),
// and a steady frame of level 1 with the HUD (as a share of the 16.7 ms budget of a 60 Hz frame)
// with its heap allocations, also with the window's input mapping before each frame (key hints,
// the screens' focus and shortcuts, as a window runs them with no key pressed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/InputMapper.h"
#include "bench/SteadyFrames.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<engine::Engine> MakeEngine(int level)
{
    auto engine = std::make_unique<engine::Engine>();
    GameSetup::Prepare(*engine);
    engine->contentRoot = QM_SOURCE_CONTENT;
    engine->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine->preferences().SetInt("Activity", level);
    engine->preferences().SetInt("TotalLevels", 5);
    return engine;
}

bool LevelStarted(const engine::Engine& engine, int level)
{
    const engine::GameObject* activity = engine.FindByPath("/Level" + std::to_string(level));
    return activity && activity->activeInHierarchy();
}

void GameplayLoad(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::Engine> engine = MakeEngine(1);
        std::string error;
        if (!engine->scenes.LoadSceneNow("MainMenu", engine::LoadSceneMode::Single, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine->Frame(kFrame);
        state.ResumeTiming();
        // What the level button's routine starts once its 2.5 s wait is over; the menu goes with it.
        engine->scenes.LoadSceneAsync("Gameplay");
        frames = 0;
        while (!LevelStarted(*engine, 1) && frames < 600) {
            engine->Frame(kFrame);
            ++frames;
        }
        state.PauseTiming();
        if (!LevelStarted(*engine, 1))
            state.SkipWithError("level 1 did not start");
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

// Level 1 past its opening dialogue and focus shot, the bird walking away from the sticks with the camera
// turning, settled for two seconds so that every first-use allocation is behind it.
bool SettleInLevel(engine::Engine& engine, benchmark::State& state)
{
    engine.scenes.LoadSceneAsync("Gameplay");
    for (int i = 0; i < 60 * 7; ++i)
        engine.Frame(kFrame);
    if (!LevelStarted(engine, 1)) {
        state.SkipWithError("level 1 did not start");
        return false;
    }
    // The level's opening dialogue holds the bird until its three sentences are pressed through;
    // then the focus shot on the nest runs (about 3 s) and hands control back.
    if (const engine::GameObject* next = engine.FindByPath("/HUD/Dialogue/Continue")) {
        for (int press = 0; press < 3; ++press) {
            next->GetComponent<engine::Button>()->Press();
            engine.Frame(kFrame);
        }
    }
    for (int i = 0; i < 60 * 4; ++i)
        engine.Frame(kFrame);
    engine.input.SetAxis("Vertical", -1.0f);
    engine.input.SetAxis("Mouse X", 0.2f);
    for (int i = 0; i < 120; ++i)
        engine.Frame(kFrame);
    return true;
}

void SteadyLevelFrame(benchmark::State& state)
{
    std::unique_ptr<engine::Engine> engine = MakeEngine(1);
    if (SettleInLevel(*engine, state))
        MeasureSteadyFrames(state, *engine);
}

void SteadyLevelFrameWithInputMapping(benchmark::State& state)
{
    std::unique_ptr<engine::Engine> engine = MakeEngine(1);
    if (!SettleInLevel(*engine, state))
        return;
    InputMapper mapper(*engine);
    auto frame = [&] {
        mapper.BeforeFrame();
        engine->Frame(kFrame);
    };
    for (int i = 0; i < 120; ++i)
        frame();  // the hints written once, the focus and the game manager found
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(AllocationCounter::count() - before) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(GameplayLoad)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SteadyLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(SteadyLevelFrameWithInputMapping)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_MAIN();
