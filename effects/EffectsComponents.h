#pragma once
// Registers the post effects' and level-building tools' component types under their scene names.

namespace engine {
class ComponentRegistry;
}

class EffectsComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};
