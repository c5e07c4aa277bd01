// Feeds arbitrary text to the scene-file loader as "<content>/scenes/Fuzz.scene.json", with every
// component of the game registered and the engine systems added, as the game starts a scene. A
// scene that loads is then played a little: every button is pressed once and three frames run.
// Beyond "no crash, no leak, no undefined behaviour, no runaway memory", it checks that a load that
// fails says why.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A private content folder (scenes written per input; the game's animators and templates linked in)
// and data folder, made once per fuzzing process and removed at exit.
struct Folders {
    fs::path root;
    fs::path content;
    fs::path scene;
    fs::path data;

    Folders() {
        std::string pattern = (fs::temp_directory_path() / "qm-scene-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        root = pattern;
        content = root / "content";
        data = root / "data";
        fs::create_directories(content / "scenes");
        fs::create_directories(data);
        for (const char* shared : {"animators", "templates"}) {
            const fs::path from = fs::path(QM_CONTENT) / shared;
            if (fs::exists(from)) fs::create_directory_symlink(from, content / shared);
        }
        scene = content / "scenes" / "Fuzz.scene.json";
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Folders& folders() {
    static Folders made;
    return made;
}

void Play(engine::Engine& engine) {
    std::vector<engine::Button*> found;
    engine.FindObjectsOfType(found, true);
    // Refs, not pointers: a press may destroy other buttons.
    std::vector<engine::Ref<engine::Button>> buttons(found.begin(), found.end());
    for (auto& button : buttons) {
        if (engine::Button* b = button.get()) b->Press();
    }
    for (int frame = 0; frame < 3; ++frame) engine.Frame(1.0 / 60.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folders& where = folders();
    {
        std::ofstream out(where.scene, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Saved progress of one input must not change how the next one starts.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(where.data, ignored)) fs::remove_all(entry.path(), ignored);

    engine::Engine engine;
    engine.contentRoot = where.content.string();
    engine.dataFolder = where.data.string();
    GameSetup::Prepare(engine);
    std::string error;
    if (!engine.scenes.LoadSceneNow("Fuzz", engine::LoadSceneMode::Single, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(error.empty());
    Play(engine);
    return 0;
}
