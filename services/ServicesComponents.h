#pragma once
// Registers the services' component types: the analytics facade and loggers, the
// reminder notification and the rating prompt.

namespace engine {
class ComponentRegistry;
}

class ServicesComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
