#pragma once
// The engine's clocks, all in seconds. Game time is scaled by timeScale; real time is not.
// deltaTime = min(real frame time, maximumDeltaTime) * timeScale.
// Game code never writes timeScale or fixedDeltaTime: Engine::timeControl does (TimeControl.h).

namespace engine {

class Time {
public:
    float deltaTime = 0.0f;           // scaled time of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;   // real time of this frame
    float fixedDeltaTime = 0.02f;     // length of one physics step, in scaled time
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time = 0.0;                // game time since launch
    double unscaledTime = 0.0;        // real time since launch
    double fixedTime = 0.0;           // game time of the last physics step
    long frameCount = 0;
    int targetFrameRate = -1;         // -1: as fast as the display allows
    int sleepTimeout = -1;            // screen sleep time-out in seconds; -1 never sleeps, -2 system
    bool inFixedStep = false;

    double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace engine
