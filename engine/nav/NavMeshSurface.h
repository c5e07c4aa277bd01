#pragma once
// Gives the engine's NavigationSystem the navigation mesh of this object's scene while enabled.
// With `bakedMesh` set it reads that file (content/<bakedMesh>, written by tools/navbake) and uses
// it when it was baked from the scene's geometry as it is now; otherwise, or when the file is
// missing, stale or broken (said in one log line), it builds the mesh from the scene's geometry
// when enabled. A scene with nothing walkable is reported and simply has no mesh.

#include <memory>
#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class NavMesh;
class NavMeshSource;
template <class T>
class TypeBuilder;

class NavMeshSurface : public Component {
public:
    // Lengths in metres, the slope in degrees; see NavMeshBuildSettings.
    float agentRadius = NavMeshBuildSettings{}.agentRadius;
    float agentHeight = NavMeshBuildSettings{}.agentHeight;
    float agentMaxClimb = NavMeshBuildSettings{}.agentMaxClimb;
    float agentMaxSlope = NavMeshBuildSettings{}.agentMaxSlope;
    float cellSize = NavMeshBuildSettings{}.cellSize;
    float cellHeight = NavMeshBuildSettings{}.cellHeight;
    float tileSize = NavMeshBuildSettings{}.tileSize;
    int layerMask = -1;     // layers whose colliders are collected (bit 1 << layer); -1 all
    std::string bakedMesh;  // content-relative path of a baked mesh, or empty
    int buildThreads = 4;   // worker threads of a build at load

    NavMeshBuildSettings settings() const;
    // This scene's geometry on `layerMask`.
    void Collect(NavMeshSource& source) const;
    // How the mesh in use was made: "baked", "built" or "none".
    const std::string& origin() const { return origin_; }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(TypeBuilder<NavMeshSurface>& type);

private:
    std::unique_ptr<NavMesh> ReadBaked(std::uint64_t expectedHash, std::string& why) const;

    std::string origin_ = "none";
};

}  // namespace engine
