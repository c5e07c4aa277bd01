#pragma once
// The gamepads plugged in, for the input mapping: SDL's game-controller part started in a window
// (SDL then reports the pads plugged in now, and later ones, as added), each pad opened when it is
// added and closed when it goes, and all of them closed at the end.

#include <SDL.h>

#include <vector>

namespace engine {
class Debug;
}

class Gamepads {
public:
    // SDL_CONTROLLERDEVICEADDED: opens the pad (one log line naming it).
    void Added(int deviceIndex);
    // SDL_CONTROLLERDEVICEREMOVED: closes the pad of that joystick instance; true when none is left.
    bool Removed(SDL_JoystickID instance);

    explicit Gamepads(engine::Debug& debug);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

private:
    engine::Debug& debug_;
    std::vector<SDL_GameController*> pads_;  // owned: opened on hot-plug, closed on removal
    bool started_ = false;                   // this object started SDL's game-controller part
};
