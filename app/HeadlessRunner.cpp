#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"

namespace {

// Prints each log line with the frame number and game time it was written at.
class PrintingSink : public engine::LogSink {
public:
    PrintingSink(const engine::Engine& engine, std::FILE* out) : engine_(engine), out_(out) {}

    void Write(engine::LogLevel level, std::string_view text) override
    {
        std::fprintf(out_, "%ld %.3f %s %.*s\n", engine_.time.frameCount, engine_.time.time,
                     engine::LogLevelName(level), static_cast<int>(text.size()), text.data());
    }

private:
    const engine::Engine& engine_;
    std::FILE* out_;
};

}  // namespace

int HeadlessRunner::Run(const RunOptions& options)
{
    if (!options.scriptPath.empty()) {
        std::string error;
        if (!script_.Load(options.scriptPath, error)) {
            std::fprintf(err_, "quillmoss: %s\n", error.c_str());
            return 2;
        }
    }
    engine::Engine engine;
    if (!SetUp(engine, options))
        return 1;

    // Without --seconds a script runs to its last line; with neither, a short demo.
    const double seconds = options.seconds ? *options.seconds
                           : script_.actions.empty() ? 10.0
                                                     : script_.endTime() + kFrameSeconds;
    const long frames = static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-9));
    for (long frame = 1; frame <= frames && !engine.quitRequested(); ++frame) {
        if (!ApplyDue(engine, static_cast<double>(frame) * kFrameSeconds))
            break;
        engine.Frame(kFrameSeconds);
        if (!options.watches.empty() && frame % options.watchEvery == 0)
            PrintWatches(engine, options);
    }
    std::fflush(out_);
    return 0;
}

bool HeadlessRunner::SetUp(engine::Engine& engine, const RunOptions& options)
{
    auto sink = std::make_shared<PrintingSink>(engine, out_);
    engine.debug.AddSink(sink);
    const std::uint64_t seed = options.seed ? *options.seed
                                            : static_cast<std::uint64_t>(
                                                  std::chrono::steady_clock::now().time_since_epoch().count());
    engine.random.Seed(seed);
    engine.contentRoot = FindContentRoot(options.contentRoot);

    std::string error;
    std::string folder;
    if (!engine::DataFolder::Prepare(options.dataDir, engine::DataFolder::Environment::FromProcess(), folder, error)) {
        std::fprintf(err_, "quillmoss: data folder: %s\n", error.c_str());
        return false;
    }
    engine.dataFolder = folder;
    engine.SetPreferences(engine::SqlitePreferenceStore::Open(
        folder + "/" + engine::SqlitePreferenceStore::kFileName, engine.debug));

    GameSetup::Prepare(engine);
    if (!engine.scenes.LoadSceneNow(options.scene, engine::LoadSceneMode::Single, error)) {
        std::fprintf(err_, "quillmoss: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool HeadlessRunner::ApplyDue(engine::Engine& engine, double now)
{
    while (next_ < script_.actions.size() && script_.actions[next_].at <= now + 1e-9) {
        const ScriptAction& action = script_.actions[next_++];
        if (action.kind == ScriptAction::Kind::Quit)
            return false;
        Apply(engine, action);
    }
    return true;
}

void HeadlessRunner::Apply(engine::Engine& engine, const ScriptAction& action)
{
    using Kind = ScriptAction::Kind;
    switch (action.kind) {
    case Kind::Axis: engine.input.SetAxis(action.name, action.x); break;
    case Kind::Press: engine.input.PressButton(action.name); break;
    case Kind::Hold: engine.input.SetButtonHeld(action.name, action.flag); break;
    case Kind::Key: engine.input.PressKey(action.name); break;
    case Kind::Look:
        engine.input.SetAxis("Mouse X", action.x);
        engine.input.SetAxis("Mouse Y", action.y);
        break;
    case Kind::Focus: engine.SetApplicationFocus(action.flag); break;
    case Kind::Click: {
        engine::GameObject* object = engine.FindByPath(action.name);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button && object && engine.TouchCollider(*object))
            break;  // a touch on a collider: OnMouseDown in this frame's Update phase
        if (!button)
            engine.debug.LogWarning("script line " + std::to_string(action.line) + ": no button at " + action.name);
        else if (!button->Press())
            engine.debug.LogWarning("script line " + std::to_string(action.line) + ": the button at " + action.name +
                                    " cannot be pressed now");
        break;
    }
    case Kind::Quit: break;
    }
}

void HeadlessRunner::PrintWatches(const engine::Engine& engine, const RunOptions& options)
{
    for (const std::string& path : options.watches) {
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

std::string HeadlessRunner::FindContentRoot(const std::string& requested)
{
    if (!requested.empty())
        return requested;
    std::error_code ignored;
    if (std::filesystem::is_directory("content/scenes", ignored))
        return "content";
    return QM_SOURCE_CONTENT;  // the source tree's content, for runs from a build folder
}
