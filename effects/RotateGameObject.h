#pragma once
// Turns its object at a constant speed every physics step. With `local` set it turns by
// rot_speed_x radians per second about an axis in its own frame whose components are those of its
// current world up direction; otherwise by the Euler angles (rot_speed_x, rot_speed_y,
// rot_speed_z) degrees per second in world space.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class RotateGameObject : public engine::Component {
public:
    float rot_speed_x = 0.0f;
    float rot_speed_y = 0.0f;
    float rot_speed_z = 0.0f;
    bool local = false;

    void FixedUpdate() override;

    static void describe(engine::TypeBuilder<RotateGameObject>& type);
};
