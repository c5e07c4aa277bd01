/*
 * Turns a distance along a waypoint curve into a world position or direction. Equal steps of the
 * curve parameter do not cover equal lengths, so Refresh samples the curve into a table of running
 * distances, Locate searches that table for a segment and parameter, and LocalPoint or
 * LocalDerivative evaluates the curve there. Lookups reach the table through length(), which first
 * brings it up to date, so const calls may write the mutable cache.
 */
#include "engine/camera/SplineTrack.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

float SplineTrack::length() const
{
    Refresh();
    return distances_.empty() ? 0.0f : distances_.back();
}

float SplineTrack::StandardizePosition(float distance) const
{
    const float total = length();
    if (total <= 0.0f)
        return 0.0f;
    // On a track of length 10, a distance of 12 becomes 2 when looped and 10 when open; -1 becomes
    // 9 or 0.
    if (m_Looped)
        return Mathf::Repeat(distance, total);
    return Mathf::Clamp(distance, 0.0f, total);
}

Vector3 SplineTrack::EvaluatePosition(float distance) const
{
    if (m_Waypoints.empty())
        return transform().position();
    int segment = 0;
    float t = 0.0f;
    // Reached with a single waypoint or with all of them on one spot, so the first stands for the
    // whole path.
    if (!Locate(distance, segment, t))
        return transform().TransformPoint(m_Waypoints.front());
    return transform().TransformPoint(LocalPoint(segment, t));
}

Vector3 SplineTrack::EvaluateTangent(float distance) const
{
    int segment = 0;
    float t = 0.0f;
    if (!Locate(distance, segment, t))
        return transform().forward();
    const Vector3 direction = Vec3::Normalized(transform().TransformDirection(LocalDerivative(segment, t)));
    // A derivative of zero has no direction to normalize, so the track's forward stands in.
    return Vec3::SqrMagnitude(direction) > 0.0f ? direction : transform().forward();
}

int SplineTrack::SegmentCount() const
{
    const int count = static_cast<int>(m_Waypoints.size());
    if (count < 2)
        return 0;
    // A loop has one more segment, from the last waypoint back to the first: four waypoints give 4
    // segments looped and 3 open.
    return m_Looped ? count : count - 1;
}

const Vector3& SplineTrack::Point(int index) const
{
    // Needs at least one waypoint; the curve functions are called only when SegmentCount() is
    // above 0.
    const int count = static_cast<int>(m_Waypoints.size());
    if (m_Looped)
        index = ((index % count) + count) % count;
    else
        index = std::clamp(index, 0, count - 1);
    return m_Waypoints[static_cast<std::size_t>(index)];
}

Vector3 SplineTrack::LocalPoint(int segment, float t) const
{
    // The outer points p0 and p3 only shape the bend: the sum is exactly p1 at t = 0 and p2 at t =
    // 1. On an open track the end waypoint doubles as its own missing neighbour.
    const Vector3& p0 = Point(segment - 1);
    const Vector3& p1 = Point(segment);
    const Vector3& p2 = Point(segment + 1);
    const Vector3& p3 = Point(segment + 2);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 SplineTrack::LocalDerivative(int segment, float t) const
{
    const Vector3& p0 = Point(segment - 1);
    const Vector3& p1 = Point(segment);
    const Vector3& p2 = Point(segment + 1);
    const Vector3& p3 = Point(segment + 2);
    // The derivative of LocalPoint by t; the two formulas have to change together.
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
}

bool SplineTrack::Locate(float distance, int& segment, float& t) const
{
    const float total = length();
    if (total <= 0.0f)
        return false;
    const float d = StandardizePosition(distance);
    // First sample at or beyond d; the one before it starts the sample span that holds d.
    const auto it = std::lower_bound(distances_.begin(), distances_.end(), d);
    std::size_t upper = static_cast<std::size_t>(it - distances_.begin());
    // A distance of 0 finds entry 0, which has no sample before it, so the search result is moved
    // up to 1.
    upper = std::clamp<std::size_t>(upper, 1, distances_.size() - 1);
    const std::size_t lower = upper - 1;
    const float span = distances_[upper] - distances_[lower];
    const float within = span > 0.0f ? (d - distances_[lower]) / span : 0.0f;
    const float sample = static_cast<float>(lower) + Mathf::Clamp01(within);
    // With 16 samples per segment, lower = 20 and within = 0.5 give sample 20.5, hence segment 1
    // and t = 20.5 / 16 - 1 = 0.28125.
    segment = std::min(static_cast<int>(lower) / kSamplesPerSegment, SegmentCount() - 1);
    t = Mathf::Clamp01(sample / kSamplesPerSegment - static_cast<float>(segment));
    return true;
}

void SplineTrack::Refresh() const
{
    // Compares the waypoints themselves, so edits made directly to the public fields are noticed
    // without any call to announce them.
    if (builtFrom_ == m_Waypoints && builtLooped_ == m_Looped && (!distances_.empty() || SegmentCount() == 0))
        return;
    builtFrom_ = m_Waypoints;
    builtLooped_ = m_Looped;
    distances_.clear();
    const int segments = SegmentCount();
    if (segments == 0)
        return;
    distances_.reserve(static_cast<std::size_t>(segments * kSamplesPerSegment + 1));
    distances_.push_back(0.0f);
    Vector3 previous = LocalPoint(0, 0.0f);
    float total = 0.0f;
    for (int segment = 0; segment < segments; ++segment) {
        // Starts at 1 because a segment's first sample is the previous segment's last. Three
        // segments give 3 * 16 + 1 = 49 entries.
        for (int step = 1; step <= kSamplesPerSegment; ++step) {
            const Vector3 point = LocalPoint(segment, static_cast<float>(step) / kSamplesPerSegment);
            total += Vec3::Distance(previous, point);
            distances_.push_back(total);
            previous = point;
        }
    }
}

void SplineTrack::describe(TypeBuilder<SplineTrack>& type)
{
    type.field("m_Waypoints", &SplineTrack::m_Waypoints).field("m_Looped", &SplineTrack::m_Looped);
}

}  // namespace engine
