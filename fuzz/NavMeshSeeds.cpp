// Writes the seed corpus of navmesh_reader_fuzz into the folder given as the only argument: the
// baked meshes of two small levels (a flat square in four tiles; the same with a block on it).
// Run it again when the file layout changes: navmesh_seeds fuzz/corpus/navmesh

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

namespace {

bool WriteSeed(const std::string& folder, const std::string& name, bool block)
{
    engine::NavMeshSource source;
    source.AddTriangle({0, 0, 0}, {0, 0, 16}, {16, 0, 0});
    source.AddTriangle({16, 0, 0}, {0, 0, 16}, {16, 0, 16});
    if (block)
        source.AddBox(engine::Matrix4(1.0f), {8, 1, 8}, {2, 1, 2});
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.tileSize = 8.0f;
    std::string error;
    auto mesh = engine::NavMeshBuilder::Build(source, settings, error);
    if (!mesh) {
        std::fprintf(stderr, "navmesh_seeds: %s\n", error.c_str());
        return false;
    }
    const std::vector<std::uint8_t> bytes = mesh->Write();
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: navmesh_seeds FOLDER\n");
        return 2;
    }
    return WriteSeed(argv[1], "flat.navmesh", false) && WriteSeed(argv[1], "block.navmesh", true) ? 0 : 1;
}
