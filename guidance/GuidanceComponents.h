#pragma once
// Registers the guidance folder's component types (the path manager and its target marker) under
// their scene names. Call it before loading a scene that names them.

namespace engine {
class ComponentRegistry;
}

class GuidanceComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
