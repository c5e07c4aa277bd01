#pragma once
// Registers the creatures folder's component types (the chaser, the prey animals, the crows) under
// their scene names. Call it before loading a scene that names them.

namespace engine {
class ComponentRegistry;
}

class CreaturesComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
