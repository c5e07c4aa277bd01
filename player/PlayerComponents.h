#pragma once
// Registers the player folder's component types under their scene names and, when the engine has
// an AnimationSystem, the bird's state behaviours under their controller-file names. Call it before
// loading a scene or an animator controller that names them.

namespace engine {
class Engine;
}

namespace Kest {

class PlayerComponents {
public:
    static void Register(engine::Engine& engine);
};

}  // namespace Kest
