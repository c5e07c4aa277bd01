#pragma once
// Conversions between the engine's glm types and Bullet's. Included by the physics sources only, so
// the rest of the engine and the game never see Bullet headers. Both sides use the same rotation
// matrices, so the conversions are plain copies.

#include <btBulletDynamicsCommon.h>

#include "engine/math/MathTypes.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBt(const Quaternion& q)
{
    return {q.x, q.y, q.z, q.w};
}

inline Vector3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

inline Quaternion FromBt(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform Pose(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::bullet
