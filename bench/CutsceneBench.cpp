// A steady frame of level 0 in three states, each as a share of the 16.7 ms budget of a 60 Hz frame
// with its heap allocations: plain gameplay after the opening (the bird walking, the camera
// turning), the opening cutscene playing (shots, the bird's model along its keys, the ranger's
// states), and the cutscene playing while a dialogue types under it (its sentences restarted as
// they run out, so a sentence is always being typed). Frames that start a sentence (a continue
// press) are counted apart: allocations_per_frame is the rest.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "cutscenes/DialogueManager.h"
#include "cutscenes/DialogueTrigger.h"
#include "cutscenes/TimelineManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetNs = kFrame * 1e9;
constexpr int kSentenceFrames = 30;  // a press this often: sentences are cut short while typing

enum class CutsceneCase { Gameplay, Cutscene, CutsceneAndDialogue };

void CutscenePress(engine::Engine& engine, const char* path)
{
    if (const engine::GameObject* button = engine.FindByPath(path))
        button->GetComponent<engine::Button>()->Press();
}

// Level 0 from the scene load through its briefing (three presses) into the opening cutscene.
std::unique_ptr<engine::Engine> CutsceneLevel0()
{
    auto engine = std::make_unique<engine::Engine>();
    GameSetup::Prepare(*engine);
    engine->contentRoot = QM_SOURCE_CONTENT;
    engine->SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine->preferences().SetInt("Activity", 0);
    engine->preferences().SetInt("TotalLevels", 5);
    engine->scenes.LoadSceneAsync("Gameplay");
    for (int i = 0; i < 60 * 3; ++i)
        engine->Frame(kFrame);
    for (int press = 0; press < 3; ++press) {
        CutscenePress(*engine, "/HUD/Dialogue/Continue");
        for (int i = 0; i < 30; ++i)
            engine->Frame(kFrame);
    }
    return engine;
}

bool CutscenePlaying()
{
    const Kest::TimelineManager* manager = Kest::TimelineManager::Instance();
    return manager && manager->IsTimelinePlaying();
}

void CutsceneFrame(benchmark::State& state, CutsceneCase what)
{
    std::unique_ptr<engine::Engine> engine = CutsceneLevel0();
    if (!CutscenePlaying()) {
        state.SkipWithError("the opening cutscene did not start");
        return;
    }
    Kest::DialogueTrigger* talk = nullptr;
    if (const engine::GameObject* story = engine->FindByPath("/Level0/Story/Talk"))
        talk = story->GetComponent<Kest::DialogueTrigger>();
    if (what == CutsceneCase::Gameplay) {
        CutscenePress(*engine, "/HUD/SkipCutscene");
        for (int i = 0; i < 60 * 4; ++i)  // the cutscene's end and the focus shot on the meadow
            engine->Frame(kFrame);
        engine->input.SetAxis("Vertical", 1.0f);
        engine->input.SetAxis("Mouse X", 0.2f);
    } else if (what == CutsceneCase::CutsceneAndDialogue) {
        if (!talk) {
            state.SkipWithError("level 0 has no dialogue");
            return;
        }
        talk->TriggerDialogue();
    }
    for (int i = 0; i < 30; ++i)
        engine->Frame(kFrame);
    const Kest::DialogueManager* dialogues = Kest::DialogueManager::Instance(*engine);
    const auto before = AllocationCounter::count();
    const auto start = std::chrono::steady_clock::now();
    long frame = 0;
    std::uint64_t atSentences = 0;  // allocations in the frames that start a sentence
    long sentences = 0;
    for (auto _ : state) {
        const bool next = what == CutsceneCase::CutsceneAndDialogue && ++frame % kSentenceFrames == 0;
        const auto mark = AllocationCounter::count();
        if (next) {
            if (dialogues && dialogues->isDialoging)
                CutscenePress(*engine, "/HUD/Dialogue/Continue");
            else
                talk->TriggerDialogue();
        }
        engine->Frame(kFrame);
        if (next) {
            atSentences += AllocationCounter::count() - mark;
            ++sentences;
        }
    }
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    const auto steady = AllocationCounter::count() - before - atSentences;
    state.counters["allocations_per_frame"] = static_cast<double>(steady) / (frames - static_cast<double>(sentences));
    if (sentences > 0)
        state.counters["allocations_per_new_sentence"] = static_cast<double>(atSentences) / static_cast<double>(sentences);
    state.counters["budget_share_percent"] = 100.0 * elapsedNs / frames / kBudgetNs;
    if (what != CutsceneCase::Gameplay && !CutscenePlaying())
        state.SkipWithError("the cutscene ended during the measurement");
}

}  // namespace

// 240 frames: the cutscene (10 s, entered about 1.5 s before) is still playing at the end.
BENCHMARK_CAPTURE(CutsceneFrame, PlainGameplay, CutsceneCase::Gameplay)->Unit(benchmark::kMicrosecond)->Iterations(240);
BENCHMARK_CAPTURE(CutsceneFrame, CutscenePlaying, CutsceneCase::Cutscene)->Unit(benchmark::kMicrosecond)->Iterations(240);
BENCHMARK_CAPTURE(CutsceneFrame, CutsceneWithDialogueTyping, CutsceneCase::CutsceneAndDialogue)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(240);
BENCHMARK_MAIN();
