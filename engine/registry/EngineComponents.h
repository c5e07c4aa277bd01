#pragma once
// Registers every engine component type (widgets, sound, animator, camera rig, IK, particles...)
// under its scene name.

namespace engine {

class ComponentRegistry;

class EngineComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
