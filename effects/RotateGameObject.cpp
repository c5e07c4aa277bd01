/*
 * Rotates an object by a fixed-step increment, so its speed does not depend on the frame rate. The
 * local flag selects both the axis and the unit of rot_speed_x.
 */
#include "effects/RotateGameObject.h"


#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void RotateGameObject::FixedUpdate()
{
    engine::Transform& transform = gameObject().transform();
    const float step = engine().time.fixedDeltaTime;
    if (local) {
        const engine::Vector3 axis = transform.up();
        const engine::Quaternion turn = glm::angleAxis(rot_speed_x * step, glm::normalize(axis));
        // Multiplying on the right turns in the object's own frame. Normalizing keeps rounding
        // errors from building up over many steps.
        transform.setRotation(glm::normalize(transform.rotation() * turn));
        return;
    }
    // Degrees here: a rot_speed_y of 90 at a 0.02 s step turns 1.8 degrees. Multiplying on the
    // left below applies it in world space.
    const engine::Quaternion turn =
        engine::Quat::Euler(rot_speed_x * step, rot_speed_y * step, rot_speed_z * step);
    transform.setRotation(glm::normalize(turn * transform.rotation()));
}

void RotateGameObject::describe(engine::TypeBuilder<RotateGameObject>& type)
{
    type.field("rot_speed_x", &RotateGameObject::rot_speed_x)
        .field("rot_speed_y", &RotateGameObject::rot_speed_y)
        .field("rot_speed_z", &RotateGameObject::rot_speed_z)
        .field("local", &RotateGameObject::local);
}
