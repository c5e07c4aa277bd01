#pragma once
// Registers the IK state components under their scene names.

namespace engine {

class ComponentRegistry;

class IkComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
