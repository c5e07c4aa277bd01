#pragma once
// Registers the cutscenes folder's component types (cutscenes, dialogue, humanoid actions) under their
// scene names.

namespace engine {
class ComponentRegistry;
}

namespace Kest {

class CutscenesComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Kest
