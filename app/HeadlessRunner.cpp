#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/GameSession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

int HeadlessRunner::Run(const RunOptions& options)
{
    if (!options.scriptPath.empty()) {
        std::string error;
        if (!script_.Load(options.scriptPath, error)) {
            std::fprintf(err_, "quillmoss: %s\n", error.c_str());
            return 2;
        }
    }
    GameSession session;
    if (!session.Start(options, out_, err_, options.realtime))
        return 1;
    engine::Engine& engine = session.engine;
    // The sound runs as in the window, through SDL's device (the "dummy" driver in tests and CI), so
    // every scene change of a scripted run goes through the mixer. Without a device: one error line,
    // and the run goes on silent.
    engine::AudioMixer audio;
    audio.Open(engine.debug);
    ScriptActions actions(engine);  // clicks laid out on a 1280 x 720 window
    if (std::string error; !PrepareWatches(engine, options, error)) {
        std::fprintf(err_, "quillmoss: %s\n", error.c_str());
        return 2;
    }

    // Without --seconds a script runs to its last line; with neither, a short demo.
    const double seconds = options.seconds ? *options.seconds
                           : script_.actions.empty() ? 10.0
                                                     : script_.endTime() + kFrameSeconds;
    const long frames = static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-9));
    const auto started = std::chrono::steady_clock::now();
    for (long frame = 1; frame <= frames && !engine.quitRequested(); ++frame) {
        if (!ApplyDue(actions, static_cast<double>(frame) * kFrameSeconds))
            break;
        if (options.realtime) {
            // Each frame starts when the wall clock reaches it: what waits on real time (web
            // requests, the ad network's timers, reminders) sees the time a window would.
            std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>((frame - 1) * kFrameSeconds)));
        }
        engine.Frame(kFrameSeconds);
        audio.Update(engine);
        if (!options.watches.empty() && frame % options.watchEvery == 0)
            PrintWatches(engine, options);
    }
    std::fflush(out_);
    return 0;
}

bool HeadlessRunner::ApplyDue(ScriptActions& actions, double now)
{
    while (next_ < script_.actions.size() && script_.actions[next_].at <= now + 1e-9) {
        const ScriptAction& action = script_.actions[next_++];
        if (action.kind == ScriptAction::Kind::Quit)
            return false;
        actions.Apply(action);
    }
    return true;
}

bool HeadlessRunner::PrepareWatches(const engine::Engine& engine, const RunOptions& options, std::string& error)
{
    fields_.clear();
    fieldOf_.assign(options.watches.size(), -1);
    for (std::size_t i = 0; i < options.watches.size(); ++i) {
        FieldWatch field;
        if (!FieldWatch::Parse(options.watches[i], field, error)) {
            if (!error.empty())
                return false;
            continue;
        }
        if (!field.Resolve(engine.registry, error))
            return false;
        fieldOf_[i] = static_cast<int>(fields_.size());
        fields_.push_back(std::move(field));
    }
    return true;
}

void HeadlessRunner::PrintWatches(const engine::Engine& engine, const RunOptions& options)
{
    for (std::size_t i = 0; i < options.watches.size(); ++i) {
        if (fieldOf_[i] >= 0) {
            fields_[static_cast<std::size_t>(fieldOf_[i])].Print(engine, out_, text_);
            continue;
        }
        const std::string& path = options.watches[i];
        const engine::GameObject* object = engine.FindByPath(path);
        if (!object) {
            std::fprintf(out_, "%ld %.3f WATCH %s missing\n", engine.time.frameCount, engine.time.time, path.c_str());
            continue;
        }
        const engine::Vector3 p = object->transform().position();
        const engine::Vector3 e = object->transform().eulerAngles();
        std::fprintf(out_, "%ld %.3f WATCH %s %.3f %.3f %.3f %.2f %.2f %.2f %s\n", engine.time.frameCount,
                     engine.time.time, path.c_str(), p.x, p.y, p.z, e.x, e.y, e.z,
                     object->activeInHierarchy() ? "true" : "false");
    }
}
