// The Playground run headless: the simulation cost of a steady frame (as a share of the 16.7 ms
// budget of a 60 Hz frame), the heap allocations of a steady frame (counted at the malloc level),
// and the cost of one Move. The walking case walks and steps; the flying case flies well above the
// ground. Each case reports what the bird did (speed, height, footsteps) so that a run shows the
// case measured what it says.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"
#include "player/StepsManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetNs = kFrame * 1e9;

// A Playground with the bird walking forward (or flying) and the look stick held a little to the
// side, settled so that every first-use allocation is behind it.
constexpr double kStride = 0.5;     // seconds of one foot's cycle
constexpr float kFootLift = 0.25f;  // metres a foot rises off the ground
constexpr float kCruiseHeight = 20.0f;  // metres the flying case holds

struct Playground {
    engine::Engine engine;
    engine::Transform* bird = nullptr;
    engine::Transform* feet[2] = {};
    float footRest[2] = {};
    bool walking = false;
    bool flying = false;
    double clock = 0.0;
    float lowest = 1e9f;  // metres, the bird's lowest height over the measured frames
    StepsManager* steps = nullptr;
    bool loaded = false;
    bool wasLocked = false;
    long footsteps = 0;
    double travelled = 0.0;  // metres along the ground track (the bird circles with the camera)

    explicit Playground(bool flying)
    {
        GameSetup::Prepare(engine);
        engine.contentRoot = QM_SOURCE_CONTENT;
        std::string error;
        loaded = engine.scenes.LoadSceneNow("Playground", engine::LoadSceneMode::Single, error);
        engine::GameObject* player = engine.FindByPath("/Player");
        if (!loaded || !player)
            return;
        bird = &player->transform();
        steps = player->GetComponent<StepsManager>();
        feet[0] = bird->Find("Model/FootL");
        feet[1] = bird->Find("Model/FootR");
        for (int i = 0; i < 2; ++i)
            footRest[i] = feet[i] ? feet[i]->localPosition->y : 0.0f;
        engine.input.SetAxis("Mouse X", 0.2f);
        Frames(30);
        if (flying) {
            TakeOff();
        } else {
            walking = true;
            engine.input.SetAxis("Vertical", 1.0f);
            Frames(120);
        }
    }

    // As a player does: a jump, the fly key at its top, the camera low (looking up) to climb, then
    // level cruise.
    void TakeOff()
    {
        engine.input.PressButton("Jump");
        Frames(12);
        engine.input.PressKey("E");
        Frames(30);
        engine.input.SetAxis("Mouse Y", -1.0f);
        Frames(40);
        engine.input.SetAxis("Mouse Y", 0.0f);
        engine.input.SetAxis("Vertical", 1.0f);
        Frames(240);
        flying = true;  // from here the pilot holds the cruise near kCruiseHeight
        Frames(300);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Frame()
    {
        if (walking)
            LiftFeet();
        if (flying)
            Pilot();
        const engine::Vector3 was = bird->position();
        engine.Frame(kFrame);
        clock += kFrame;
        const engine::Vector3 now = bird->position();
        travelled += std::hypot(now.x - was.x, now.z - was.z);
        lowest = std::min(lowest, now.y);
        const bool locked = steps && steps->waitrack;
        footsteps += locked && !wasLocked ? 1 : 0;  // a lock-out starts with every accepted step
        wasLocked = locked;
    }
    // Pitches the camera (and so the bird) gently towards the cruise height, as a player would.
    void Pilot()
    {
        const float error = (bird->position().y - kCruiseHeight) / kCruiseHeight;
        engine.input.SetAxis("Mouse Y", std::clamp(error, -0.15f, 0.15f));
    }
    void LiftFeet()
    {
        for (int i = 0; i < 2; ++i) {
            if (!feet[i])
                continue;
            const double phase = std::fmod(clock / kStride + 0.5 * i, 1.0);
            const float lift = phase < 0.5 ? kFootLift * static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979)) : 0.0f;
            engine::Vector3 at = feet[i]->localPosition;
            at.y = footRest[i] + lift;
            feet[i]->localPosition = at;
        }
    }
    bool IsBird(const engine::Transform& part) const
    {
        for (const engine::Transform* at = &part; at; at = at->parent()) {
            if (at == bird)
                return true;
        }
        return false;
    }
    // Metres between the bird and the ground below it (the terrain or a rock, not a tree's crown).
    float HeightAboveGround() const
    {
        const auto* physics = engine.GetSystem<engine::PhysicsWorld>();
        const engine::Vector3 from = bird->position();
        std::vector<engine::RaycastHit> found;
        constexpr std::uint32_t kGround = (1u << 0) | (1u << 9);
        if (physics)
            physics->RaycastAll(from + engine::Vector3(0, 500, 0), engine::Vector3(0, -1, 0), found, 2000.0f, kGround,
                                engine::QueryTriggerInteraction::Ignore);
        for (const engine::RaycastHit& hit : found) {
            if (!IsBird(hit.collider->transform()))
                return from.y - hit.point.y;
        }
        return -1.0f;
    }
};

void SteadyFrame(benchmark::State& state)
{
    Playground world(state.range(0) != 0);
    if (!world.loaded || !world.bird) {
        state.SkipWithError("the Playground did not load");
        return;
    }
    const double travelledBefore = world.travelled;
    world.lowest = 1e9f;
    const long stepsBefore = world.footsteps;
    const auto before = AllocationCounter::count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.Frame();
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    state.SetLabel(AllocationCounter::PerUnit(before, frames, "frame"));
    state.counters["budget_share_percent"] = 100.0 * elapsedNs / frames / kBudgetNs;
    const double seconds = frames * kFrame;
    state.counters["speed_m_per_s"] = (world.travelled - travelledBefore) / seconds;
    state.counters["height_m"] = world.HeightAboveGround();
    state.counters["lowest_y_m"] = world.lowest;
    state.counters["footsteps_per_s"] = static_cast<double>(world.footsteps - stepsBefore) / seconds;
}

void OneMove(benchmark::State& state)
{
    Playground world(false);
    engine::GameObject* bird = world.engine.FindByPath("/Player");
    auto* controller = bird ? bird->GetComponent<Kest::CharacterController>() : nullptr;
    if (!controller) {
        state.SkipWithError("no bird in the Playground");
        return;
    }
    const auto before = AllocationCounter::count();
    for (auto _ : state)
        controller->Move({0.0f, 0.0f, 1.0f}, false);
    state.SetLabel(AllocationCounter::PerUnit(before, static_cast<double>(state.iterations()), "move"));
}

}  // namespace

BENCHMARK(SteadyFrame)->Arg(0)->Arg(1)->ArgNames({"flying"})->Unit(benchmark::kMicrosecond);
BENCHMARK(OneMove)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
