#pragma once
// Registers the services' component types: the analytics facade and loggers.

namespace engine {
class ComponentRegistry;
}

class ServicesComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
