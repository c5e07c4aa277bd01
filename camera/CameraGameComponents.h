#pragma once
// Registers the camera folder's component types under their scene names.

namespace engine {
class ComponentRegistry;
}

namespace Kest {

class CameraGameComponents {
public:
    static void Register(engine::ComponentRegistry& registry);
};

}  // namespace Kest
