#pragma once
// Registers the camera rig's component types under their scene names.

namespace engine {

class ComponentRegistry;

class CameraComponents {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
