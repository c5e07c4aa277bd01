/*
 * Provides stateless smoothing, yaw-only turning and nearest-object searches. The Damp overloads
 * share DampFactor, both LookAt overloads share HeadingTowards, and the GetClosestTranfrom
 * overloads all end in Closest. Frame time is passed in by the caller.
 */
#include "core/KestMethods.h"

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace Kest {

using engine::Quaternion;
using engine::Vector3;

void KestMethods::Align(engine::Transform& target, const engine::Transform& AlighTo)
{
    target.SetPositionAndRotation(AlighTo.position(), AlighTo.rotation());
}

float KestMethods::Damp(float source, float target, float speed, float dt)
{
    return engine::Mathf::Lerp(source, target, DampFactor(speed, dt));
}

Vector3 KestMethods::Damp(const Vector3& source, const Vector3& target, float speed, float dt)
{
    // The factor already lies in [0, 1], so the result cannot overshoot the target.
    return source + (target - source) * DampFactor(speed, dt);
}

Quaternion KestMethods::Damp(const Quaternion& source, const Quaternion& target, float speed, float dt)
{
    return engine::Quat::Slerp(source, target, DampFactor(speed, dt));
}

void KestMethods::LookAt(const Vector3& target, engine::Transform& t)
{
    t.setRotation(HeadingTowards(target, t));
}

void KestMethods::LookAt(const Vector3& target, engine::Transform& t, float Smoothness, float dt)
{
    const float factor = 1.0f - std::exp(-dt * Smoothness);
    // The whole rotation is eased towards a pure yaw, so any pitch or roll t had fades out as
    // well. With dt 0 the factor is 0 and t keeps its rotation.
    t.setRotation(engine::Quat::Slerp(t.rotation(), HeadingTowards(target, t), factor));
}

engine::Transform* KestMethods::GetClosestTranfrom(const std::vector<engine::Transform*>& list,
                                                   const engine::Transform& from)
{
    return GetClosestTranfrom(list, from.position());
}

engine::Transform* KestMethods::GetClosestTranfrom(const std::vector<engine::Transform*>& list, const Vector3& from)
{
    return Closest(list, from);
}

engine::Transform* KestMethods::GetClosestTranfrom(const std::vector<engine::Collider*>& list,
                                                   const engine::Transform& from)
{
    return Closest(list, from.position());
}

template <class Item>
engine::Transform* KestMethods::Closest(const std::vector<Item*>& list, const Vector3& from)
{
    // First to last; only a strictly nearer element replaces the best, so ties keep the earlier one.
    engine::Transform* best = nullptr;
    // Starting at infinity lets any finite distance win the first comparison. A list holding only
    // nulls returns null, like an empty one.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Item* candidate : list) {
        if (!candidate)
            continue;
        engine::Transform& placed = candidate->transform();
        const float distance = engine::Vec3::Distance(placed.position(), from);
        if (distance < bestDistance) {
            best = &placed;
            bestDistance = distance;
        }
    }
    return best;
}

float KestMethods::DampFactor(float speed, float dt)
{
    // The exponential makes the step independent of frame rate: two steps of 0.01 s close the same
    // share of the gap as one of 0.02 s. With speed 5 and dt 0.02 the factor is 1 - e^-0.1, about
    // 0.095. The clamp turns a negative speed or dt into 0.
    return engine::Mathf::Clamp01(1.0f - std::exp(-speed * dt));
}

Quaternion KestMethods::HeadingTowards(const Vector3& target, const engine::Transform& t)
{
    // Keep the yaw of the look rotation and drop its pitch: zero x and z, then normalise.
    Quaternion q = engine::Quat::LookRotation(target - t.position(), engine::Vec3::up);
    q.x = 0.0f;
    q.z = 0.0f;
    // Without x and z the quaternion is shorter than unit length, so it must be rescaled before it
    // is used as a rotation.
    return engine::Quat::Normalize(q);
}

}  // namespace Kest
