#pragma once
// Registers the screens' component types: the HUD, the menus and the scene loaders.

namespace engine {
class ComponentRegistry;
}

class ScreensComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
