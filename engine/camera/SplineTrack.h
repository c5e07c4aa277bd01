#pragma once
// A smooth path through waypoints (a Catmull-Rom curve that passes through every waypoint), for
// dolly and fly-by shots. Waypoints are in the track object's local space; evaluation returns world
// space. Positions along the track are distances in the track's local units (metres when the
// track is not scaled), from 0 at the first waypoint to length(); a looped track closes back to
// the first waypoint and wraps positions, an open one clamps them.
//
// Scene fields: "m_Waypoints": [[x, y, z], ...], "m_Looped": true.

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class SplineTrack : public Component {
public:
    std::vector<Vector3> m_Waypoints;  // local space, in path order
    bool m_Looped = false;

    // Length of the path in local units. 0 with fewer than two waypoints.
    float length() const;
    // A position wrapped (looped) or clamped (open) into [0, length()].
    float StandardizePosition(float distance) const;
    // World point at `distance` along the path. With no waypoints, the track's own position.
    Vector3 EvaluatePosition(float distance) const;
    // World unit direction of travel at `distance`; the track's forward when the path has no length.
    Vector3 EvaluateTangent(float distance) const;

    static void describe(TypeBuilder<SplineTrack>& type);

private:
    static constexpr int kSamplesPerSegment = 16;  // resolution of the distance table

    int SegmentCount() const;
    const Vector3& Point(int index) const;          // waypoint index, wrapped or clamped to the ends
    Vector3 LocalPoint(int segment, float t) const; // Catmull-Rom on segment [i, i+1], t in [0, 1]
    Vector3 LocalDerivative(int segment, float t) const;
    // Segment and parameter for a distance; false when the path has no length.
    bool Locate(float distance, int& segment, float& t) const;
    // Rebuilds the distance table when the waypoints or the loop flag changed since the last build.
    // Allocates only when the number of waypoints grows.
    void Refresh() const;

    mutable std::vector<Vector3> builtFrom_;
    mutable std::vector<float> distances_;  // distance at each sample, kSamplesPerSegment per segment + 1
    mutable bool builtLooped_ = false;
};

}  // namespace engine
