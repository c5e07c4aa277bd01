// Feeds arbitrary text to the timeline asset reader: it must refuse with an error naming the place
// or give an asset whose every time lies within its duration, never throw or crash. An asset the
// reader takes is then played as a cutscene is, against a small fixture scene whose objects carry
// the names the game's timelines use: its bindings and shot cameras resolved (or refused with an
// error naming the file and the track), "Player" and "Camera" rebound as the cutscene controller
// does, then played, jumped, hidden and shown, skipped to its end and stopped. After the stop the
// camera brain has its own blend back and, unless an activation track says otherwise, no shot
// camera is left on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/registry/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAssetReader.h"
#include "engine/timeline/TimelineSystem.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool TimelineFuzzWithin(double at, double duration)
{
    return at >= 0.0 && at <= duration;
}

// The cutscene's shot cameras, off until a camera track makes them live.
const char* const kShots[] = {"/Cutscene/Cameras/High", "/Cutscene/Cameras/Low", "/Cutscene/Cameras/Close",
                              "/Cutscene/Cameras/Wide", "/Cutscene/Cameras/Shot"};

const char* const kFixture = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraBrain",
    "fields": {"m_DefaultBlend": {"style": "EaseInOut", "time": 2}}}]},
  {"name": "Gameplay Camera", "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 10}}]},
  {"name": "Walker", "components": [{"type": "Animator", "fields": {"controller": "Figure"}}]},
  {"name": "Prop", "active": false},
  {"name": "Level0", "children": [{"name": "Story", "children": [
    {"name": "Ranger", "components": [{"type": "Animator", "fields": {"controller": "Figure"}}]}]}]},
  {"name": "Level2", "children": [{"name": "Shell"}, {"name": "Hatch", "children": [
    {"name": "Chick", "active": false, "components": [{"type": "Animator", "fields": {"controller": "Figure"}}]}]}]},
  {"name": "Cutscene", "components": [{"type": "PlayableDirector", "fields": {"playableAsset": "Fuzz"}}],
   "children": [
     {"name": "Cameras", "children": [
       {"name": "High", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 40}}]},
       {"name": "Low", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 40}}]},
       {"name": "Close", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 40}}]},
       {"name": "Wide", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 40}}]},
       {"name": "Shot", "active": false, "components": [{"type": "VirtualCamera", "fields": {"m_Priority": 40}}]}]},
     {"name": "Signals", "components": [
       {"type": "SignalReceiver", "fields": {"signal": "Hatched", "reaction": [{"target": "/Prop", "call": "SetActive", "arg": true}]}},
       {"type": "SignalReceiver", "fields": {"signal": "Call", "reaction": [{"target": "/Prop", "call": "SetActive", "arg": false}]}},
       {"type": "SignalReceiver", "fields": {"signal": "Stop", "reaction": [{"target": "/Cutscene", "call": "Stop"}]}},
       {"type": "SignalReceiver", "fields": {"signal": "Play", "reaction": [{"target": "/Cutscene", "call": "Play"}]}}]}]}]})";

// A private content folder (the fixture scene, one animator controller, the input as the timeline
// "Fuzz"), made once per fuzzing process and removed at exit.
struct Folders {
    fs::path root;
    fs::path content;
    fs::path timeline;

    Folders()
    {
        std::string pattern = (fs::temp_directory_path() / "qm-timeline-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        root = pattern;
        content = root / "content";
        for (const char* folder : {"scenes", "animators", "timelines"})
            fs::create_directories(content / folder);
        std::ofstream(content / "scenes" / "Fixture.scene.json") << kFixture;
        std::ofstream(content / "animators" / "Figure.controller.json")
            << R"({"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Wave"}, {"name": "Fly"}]})";
        timeline = content / "timelines" / "Fuzz.timeline.json";
    }
    ~Folders()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Folders& folders()
{
    static Folders made;
    return made;
}

void CheckTimes(const engine::TimelineAsset& asset)
{
    for (const engine::TimelineTrack& track : asset.tracks) {
        for (const auto& key : track.keys)
            Check(TimelineFuzzWithin(key.at, asset.duration));
        for (const auto& shot : track.shots)
            Check(TimelineFuzzWithin(shot.start, asset.duration) && shot.end >= shot.start && !shot.camera.empty());
        for (const auto& marker : track.markers)
            Check(TimelineFuzzWithin(marker.at, asset.duration));
    }
}

void Frames(engine::Engine& engine, int count)
{
    for (int i = 0; i < count; ++i)
        engine.Frame(1.0 / 60.0);
}

// Plays the accepted asset in the fixture scene and checks what a stop leaves behind.
void PlayInFixture(std::string_view text, const engine::TimelineAsset& asset)
{
    Folders& where = folders();
    {
        std::ofstream out(where.timeline, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::Engine engine;
    engine.contentRoot = where.content.string();
    auto log = std::make_shared<engine::CapturingSink>();
    engine.debug.AddSink(log);
    engine::EngineComponents::Register(engine.registry);
    engine.AddSystem<engine::AnimationSystem>();
    engine.AddSystem<engine::TimelineSystem>();
    engine.AddSystem<engine::CameraSystem>();
    std::string error;
    Check(engine.scenes.LoadSceneNow("Fixture", engine::LoadSceneMode::Single, error));

    engine::GameObject& cutscene = *engine.FindByPath("/Cutscene");
    engine::PlayableDirector& director = *cutscene.GetComponent<engine::PlayableDirector>();
    engine::CameraBrain& brain = *engine.FindByPath("/Main Camera")->GetComponent<engine::CameraBrain>();
    const engine::CameraBlendDefinition ownBlend = brain.m_DefaultBlend;
    for (int i = 0; i < director.outputCount(); ++i) {
        if (director.outputStream(i) == "Player")
            director.SetGenericBinding(i, engine.FindByPath("/Walker"));
        else if (director.outputStream(i) == "Camera")
            director.SetGenericBinding(i, &brain);
    }
    if (director.inert()) {
        // Read before, so only a binding or a shot camera can have failed: one line naming the track.
        Check(!log->lines.empty());
        const std::string& line = log->lines.front().text;
        Check(line.rfind(where.timeline.string() + ": tracks[", 0) == 0);
        return;
    }

    director.Play();
    Frames(engine, 3);
    director.SetTime(director.duration() * 0.5);
    Frames(engine, 2);
    cutscene.SetActive(false);
    cutscene.SetActive(true);
    director.Play();
    director.SetTime(director.duration() - 0.1);
    Frames(engine, 8);
    // A director stopped already (its own track hid it, a signal stopped it) keeps the time it was
    // given; a stop of a playing one rewinds it.
    const bool wasRunning = director.state() != engine::PlayableDirector::PlayState::Stopped;
    director.Stop();

    Check(director.state() == engine::PlayableDirector::PlayState::Stopped);
    Check(!wasRunning || director.time() == 0.0);
    Check(brain.m_DefaultBlend == ownBlend);
    bool activates = false;
    for (const engine::TimelineTrack& track : asset.tracks)
        activates = activates || track.kind == engine::TimelineTrackKind::Activation;
    if (!activates) {
        for (const char* shot : kShots)
            Check(!engine.FindByPath(shot)->activeSelf());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto asset = engine::TimelineAssetReader::ReadText(text, "fuzz.timeline.json", "Fuzz", error);
    if (!asset) {
        Check(error.rfind("fuzz.timeline.json: ", 0) == 0);
        return 0;
    }
    CheckTimes(*asset);
    PlayInFixture(text, *asset);
    return 0;
}
