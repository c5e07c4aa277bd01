#pragma once
// Registers the engine's own component types (widgets, sound, animator...) under their scene names.

namespace engine {

class ComponentRegistry;

class EngineComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
