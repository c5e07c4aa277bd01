// navbake: builds the navigation mesh of a scene and writes it where the scene's NavMeshSurface
// reads it (content/<bakedMesh>), so the game reads it at load instead of building it.
//
//     build/tools/navbake/navbake [--content DIR] SCENE...
//
// Run it after changing a scene's terrain or colliders (for the Environment: after
// tools/environment/gen_environment.py and tools/decorate_scenes.py) and commit the file. A surface
// whose file no longer fits its scene says so in the log and builds the mesh at load instead.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace {

// The engine's log lines, on standard error.
class NavBakeLog : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view text) override { std::cerr << text << "\n"; }
};

int BakeScene(const std::string& content, const std::string& scene)
{
    engine::Engine engine;
    GameSetup::Prepare(engine);
    engine.contentRoot = content;
    engine.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine.debug.AddSink(std::make_shared<NavBakeLog>());
    // Loading wakes the surface, which builds the mesh from the scene (its file being missing or
    // stale is what brings us here) and hands it to the navigation system.
    std::string error;
    if (!engine.scenes.LoadSceneNow(scene, engine::LoadSceneMode::Single, error)) {
        std::cerr << "navbake: " << scene << ": " << error << "\n";
        return 1;
    }
    const auto* surface = engine.FindObjectOfType<engine::NavMeshSurface>();
    if (!surface || surface->bakedMesh.empty()) {
        std::cerr << "navbake: " << scene << " has no active NavMeshSurface with a bakedMesh file name\n";
        return 1;
    }
    const auto* nav = engine.GetSystem<engine::NavigationSystem>();
    const engine::NavMesh* mesh = nav ? nav->navMesh() : nullptr;
    if (!mesh) {
        std::cerr << "navbake: " << scene << ": no navigation mesh could be built (see the log)\n";
        return 1;
    }
    const std::filesystem::path out = std::filesystem::path(content) / surface->bakedMesh;
    std::filesystem::create_directories(out.parent_path());
    const std::vector<std::uint8_t> bytes = mesh->Write();
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::cerr << "navbake: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "navbake: " << scene << " -> " << out.string() << ": " << mesh->tileCount() << " tiles, "
              << mesh->polygonCount() << " polygons, " << bytes.size() << " bytes\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string content = QM_SOURCE_CONTENT;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc)
            content = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            scenes.push_back(arg);
        else {
            std::cerr << "usage: navbake [--content DIR] SCENE...\n";
            return 2;
        }
    }
    if (scenes.empty()) {
        std::cerr << "usage: navbake [--content DIR] SCENE...\n";
        return 2;
    }
    for (const auto& scene : scenes) {
        if (const int rc = BakeScene(content, scene))
            return rc;
    }
    return 0;
}
