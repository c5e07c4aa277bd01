#pragma once
// Registers the missions folder's component types (activities, relays, props) under their scene names.

namespace engine {
class ComponentRegistry;
}

namespace Kest {

class MissionComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Kest
