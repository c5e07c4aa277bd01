#include "app/HeadlessRunner.h"

#include <cmath>

#include "app/GameSession.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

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
    if (!session.Start(options, out_, err_))
        return 1;
    engine::Engine& engine = session.engine;
    // The sound runs as in the window, through SDL's device (the "dummy" driver in tests and CI), so
    // every scene change of a scripted run goes through the mixer. Without a device: one error line,
    // and the run goes on silent.
    engine::AudioMixer audio;
    audio.Open(engine.debug);

    // Without --seconds a script runs to its last line; with neither, a short demo.
    const double seconds = options.seconds ? *options.seconds
                           : script_.actions.empty() ? 10.0
                                                     : script_.endTime() + kFrameSeconds;
    const long frames = static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-9));
    for (long frame = 1; frame <= frames && !engine.quitRequested(); ++frame) {
        if (!ApplyDue(engine, static_cast<double>(frame) * kFrameSeconds))
            break;
        engine.Frame(kFrameSeconds);
        audio.Update(engine);
        if (!options.watches.empty() && frame % options.watchEvery == 0)
            PrintWatches(engine, options);
    }
    std::fflush(out_);
    return 0;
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
    case Kind::Answer: {
        auto* dialogs = engine.GetSystem<engine::ModalDialogs>();
        if (!dialogs)
            engine.debug.LogWarning("script line " + std::to_string(action.line) + ": no dialog service");
        else
            dialogs->Answer(engine, action.name);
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
