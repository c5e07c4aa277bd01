#pragma once
// How a navigation mesh is cut from the scene's geometry: the size of the agents it is for and the
// resolution of the voxel grid it is built on. Lengths are metres, angles degrees.

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;     // walls and drops are kept this far away
    float agentHeight = 1.0f;     // clearance needed under overhangs
    float agentMaxClimb = 0.5f;   // highest step walked up
    float agentMaxSlope = 45.0f;  // steepest walkable ground
    float cellSize = 0.5f;        // voxel width; smaller is finer and slower
    float cellHeight = 0.25f;     // voxel height
    float tileSize = 64.0f;       // the mesh is built in square tiles of this width
    float minRegionArea = 4.0f;   // m²: walkable islands smaller than this are dropped
    float maxEdgeLength = 12.0f;  // longest polygon edge along a border
    float maxEdgeError = 1.3f;    // how far a border may stray from the voxel outline
    float detailSampleDistance = 2.0f;  // spacing of height samples inside polygons
    float detailMaxError = 0.1f;        // how far the detail surface may stray from the ground

    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
