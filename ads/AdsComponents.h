#pragma once
// Registers the ads' component types under their scene names.

namespace engine {
class ComponentRegistry;
}

class AdsComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
