#pragma once
// Registers the save subsystem's component types under their scene names.

namespace engine {
class ComponentRegistry;
}

class SaveComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
