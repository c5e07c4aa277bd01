#pragma once
// Registers the core framework's component types under their scene names.

namespace engine {
class ComponentRegistry;
}

namespace Kest {

class CoreComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Kest
