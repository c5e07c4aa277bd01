/*
 * Keeps a distance along a track and turns it into a placement. Update advances the distance and
 * SetCartPosition replaces it; both end in Place, which sets position and facing. Without a track
 * the object stays where it is.
 */
#include "engine/camera/TrackCart.h"

#include "engine/camera/SplineTrack.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

void TrackCart::SetCartPosition(float distance)
{
    m_Position = distance;
    if (const SplineTrack* path = m_Path.get())
        Place(*path);
}

void TrackCart::Update()
{
    const SplineTrack* path = m_Path.get();
    if (!path)
        return;
    m_Position += m_Speed * engine().time.deltaTime;
    Place(*path);
}

void TrackCart::Place(const SplineTrack& path)
{
    // Stored back so that a cart held at an open end leaves it at once when its speed reverses.
    m_Position = path.StandardizePosition(m_Position);
    transform().SetPositionAndRotation(path.EvaluatePosition(m_Position),
                                       Quat::LookRotation(path.EvaluateTangent(m_Position), Vec3::up));
}

void TrackCart::describe(TypeBuilder<TrackCart>& type)
{
    type.field("m_Path", &TrackCart::m_Path).field("m_Position", &TrackCart::m_Position).field("m_Speed", &TrackCart::m_Speed);
    type.operation("SetCartPosition", &TrackCart::SetCartPosition);
}

}  // namespace engine
