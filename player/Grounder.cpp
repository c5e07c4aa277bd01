/*
 * Settles a character onto the ground by averaging several downward raycasts. Each offset
 * contributes a hit height or, on a miss, the character's own height, and the hit normals are
 * summed for the optional tilt. The transform changes only once a ray has hit, so a false result
 * leaves it as it was.
 */
#include "player/Grounder.h"

#include "core/KestMethods.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Kest {

using engine::Quat;
using engine::Quaternion;
using engine::Vector3;

bool Grounder::Grounded(engine::Transform& t, float checkDistance, float checkOffset, std::uint32_t mask,
                        CharacterController* /*controller*/)
{
    const engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    const Vector3 p = t.position();
    const Quaternion rotation = t.rotation();
    const float n = static_cast<float>(GroundCheckOffset.size());
    // The origin is raised by checkDistance, so adding it to the length makes the ray end
    // checkOffset below the offset point.
    const float rayLength = checkDistance + checkOffset;

    // The character's own height is the extra value that makes the divisor n + 1. With four hits
    // at height 0 and the character at 1, the target is 1 / 5 = 0.2.
    float heightSum = p.y;
    Vector3 normalSum(0.0f);
    bool anyHit = false;
    for (const Vector3& offset : GroundCheckOffset) {
        const Vector3 origin = p + rotation * offset + Vector3(0.0f, checkDistance, 0.0f);
        engine::RaycastHit hit;
        if (physics && rayLength > 0.0f &&
            physics->Raycast(origin, engine::Vec3::down, rayLength, mask, engine::QueryTriggerInteraction::Ignore,
                             hit)) {
            heightSum += hit.point.y;
            normalSum += hit.normal;
            anyHit = true;
        } else {
            heightSum += p.y;
        }
    }
    if (!anyHit)
        return false;

    const float dt = engine().time.deltaTime;
    t.setPosition(Vector3(p.x, KestMethods::Damp(p.y, heightSum / (n + 1.0f), PositionSpeed, dt), p.z));
    if (HandleRotation) {
        // Divided by the number of offsets, not of hits: misses shorten the average normal, which
        // does not change its direction.
        const Quaternion c = Quat::FromToRotation(t.up(), normalSum / n);
        const Quaternion target = c * t.rotation();
        // The fraction grows with frame time: 0.02 s at speed 3 turns 6 percent of the remaining
        // way.
        t.setRotation(Quat::Slerp(t.rotation(), target, dt * RotationSpeed));
    }
    return true;
}

void Grounder::describe(engine::TypeBuilder<Grounder>& type)
{
    type.field("HandleRotation", &Grounder::HandleRotation)
        .field("PositionSpeed", &Grounder::PositionSpeed)
        .field("RotationSpeed", &Grounder::RotationSpeed)
        .field("GroundCheckOffset", &Grounder::GroundCheckOffset)
        .field("Debuging", &Grounder::Debuging);
}

}  // namespace Kest
