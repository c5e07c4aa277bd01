#pragma once
// Registers the particle components under their scene names.

namespace engine {

class ComponentRegistry;

class ParticleComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
