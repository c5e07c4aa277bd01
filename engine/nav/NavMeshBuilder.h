#pragma once
// Builds a navigation mesh from scene geometry with Recast, tile by tile, and hands the tiles to
// Detour. Tiles are independent and built on up to `threads` worker threads.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMesh;
class NavMeshSource;

class NavMeshBuilder {
public:
    // Null with `error` saying why when there is nothing walkable or the settings are unusable.
    static std::unique_ptr<NavMesh> Build(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                                          std::string& error, int threads = 1);
    // The fingerprint a mesh built from `source` with `settings` carries (NavMesh::sourceHash).
    static std::uint64_t SourceHash(const NavMeshSource& source, const NavMeshBuildSettings& settings);
};

}  // namespace engine
