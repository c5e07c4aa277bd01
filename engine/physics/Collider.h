#pragma once
// Base of every collider shape. (Shapes, triggers and the physics world come with the physics layer.)

#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
public:
    bool isTrigger = false;
};

}  // namespace engine
