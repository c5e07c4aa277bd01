#pragma once
// Registers the physics components (rigid body and collider shapes) under their scene names.

namespace engine {

class ComponentRegistry;

class PhysicsComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
