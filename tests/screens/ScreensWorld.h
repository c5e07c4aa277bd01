#pragma once
// A TestWorld with the game's component types that the screens meet (core, missions,
// screens) and the tween system, plus small helpers to read the objects of a screen.

#include <string>

#include "core/CoreComponents.h"
#include "engine/tween/TweenSystem.h"
#include "missions/MissionComponents.h"
#include "screens/ScreensComponents.h"
#include "tests/support/TestWorld.h"

class ScreensWorld : public TestWorld {
public:
    ScreensWorld()
    {
        engine.AddSystem<engine::TweenSystem>();
        Kest::CoreComponents::Register(engine.registry);
        Kest::MissionComponents::Register(engine.registry);
        ScreensComponents::Register(engine.registry);
    }

    bool Active(const std::string& path) const
    {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    int Key(const char* key) { return engine.preferences().GetInt(key); }
    void SetKey(const char* key, int value) { engine.preferences().SetInt(key, value); }
    // Frames until `done` holds, at most `limit`; the number of frames run.
    template <class Done>
    int FramesUntil(Done&& done, int limit = 2000)
    {
        int frames = 0;
        while (!done() && frames < limit) {
            engine.Frame(1.0 / 60.0);
            ++frames;
        }
        return frames;
    }
    // The name of the first loaded scene that is not the persistent one, or "".
    std::string SceneName() const
    {
        for (const auto& scene : engine.loadedScenes())
            return scene->name();
        return {};
    }
};
