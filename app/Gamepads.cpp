/*
 * Keeps a list of open SDL controllers in step with the plug and unplug events that InputMapper
 * passes on.
 */
#include "app/Gamepads.h"

#include <algorithm>
#include <string>

#include "engine/log/Debug.h"

void Gamepads::Added(int deviceIndex)
{
    // A pad that fails to open is left out, so the list holds no null.
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
        pads_.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        debug_.Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    }
}

bool Gamepads::Removed(SDL_JoystickID instance)
{
    // SDL names a pad by device index when added but by instance id when removed, hence the
    // search.
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance;
    });
    if (it != pads_.end()) {
        SDL_GameControllerClose(*it);
        pads_.erase(it);
        debug_.Log("Gamepad disconnected");
    }
    return pads_.empty();
}

Gamepads::Gamepads(engine::Debug& debug) : debug_(debug)
{
    // Leaves started_ false, so the destructor will not shut down what was never started.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;  // headless and in tests: events come from elsewhere, or not at all
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        started_ = true;
    else
        debug_.LogWarning(std::string("Gamepads cannot be used: ") + SDL_GetError());
}

Gamepads::~Gamepads()
{
    // Pads are closed while their subsystem still runs.
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
