// Feeds arbitrary bytes to the baked navigation mesh reader: it must refuse them or give a mesh
// that Detour can search without reading out of bounds. An accepted mesh gets a path query
// corner to corner of its first tile and a snap onto it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    auto mesh = engine::NavMesh::Read(std::span<const std::uint8_t>(data, size), error);
    if (!mesh) {
        if (error.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    const dtNavMesh& detour = mesh->detour();
    const dtMeshTile* first = nullptr;
    for (int i = 0; i < detour.getMaxTiles() && !first; ++i) {
        const dtMeshTile* tile = detour.getTile(i);
        if (tile && tile->header)
            first = tile;
    }
    static engine::Engine engine;
    static engine::GameObject& owner = engine.CreateGameObject("NavMesh");
    engine::NavigationSystem nav;
    const engine::Vector3 low = first ? engine::Vector3(first->header->bmin[0], first->header->bmin[1], first->header->bmin[2])
                                      : engine::Vector3(0.0f);
    const engine::Vector3 high = first ? engine::Vector3(first->header->bmax[0], first->header->bmax[1], first->header->bmax[2])
                                       : engine::Vector3(0.0f);
    nav.SetNavMesh(std::move(mesh), owner);
    engine::NavMeshPath path;
    nav.CalculatePath(low, high, engine::NavigationSystem::kAllAreas, path);
    engine::Vector3 hit;
    nav.SamplePosition((low + high) * 0.5f, 2.0f, hit);
    return 0;
}
