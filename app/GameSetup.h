#pragma once
// Everything an Engine needs before it loads a game scene: every component type registered, and the
// engine systems added.

namespace engine {
class Engine;
}

class GameSetup {
public:
    static void Prepare(engine::Engine& engine);
};
