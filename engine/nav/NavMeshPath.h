#pragma once
// A route over the navigation mesh: its corner points, start first, and whether it reaches the
// requested end. Filled by NavigationSystem::CalculatePath into storage the path keeps between
// queries, so a path reused per frame allocates nothing once it has grown.

#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the requested end
    PathPartial,   // ends at the reachable point nearest to the requested end
    PathInvalid,   // no route: an end off the mesh, or no mesh
};

class NavMeshPath {
public:
    // Most corners a query writes; a longer route is cut there and reported partial.
    static constexpr int kMaxCorners = 256;

    std::vector<Vector3> corners;  // world positions, metres
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners()
    {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }

    NavMeshPath() { corners.reserve(kMaxCorners); }
};

}  // namespace engine
