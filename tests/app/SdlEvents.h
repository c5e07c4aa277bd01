/*
 * Builds single SDL_Event values by hand, so that a test can drive the input mapper without a
 * window or a device. Each builder starts from an empty event and fills in just the type and the
 * fields shown. Nothing goes through SDL's own queue: the caller hands the returned event on
 * itself.
 */
#pragma once
// Synthetic SDL events, as the window's event loop would hand them to the input mapper.

#include <SDL.h>

#include <cstdint>

namespace sdl_events {

inline SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(code);  // named by its scancode, as SDL does with no keymap
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event Motion(int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Relative movement alone is set, so code that reads the pointer's absolute position learns
    // nothing from this event.
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

inline SDL_Event Click(int x, int y, bool down = true)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event Stick(SDL_GameControllerAxis axis, int value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<std::uint8_t>(axis);
    // SDL's axis range is -32768 to 32767, so 26000 is about 79% of full deflection; a value
    // outside it doesn't survive the cast.
    e.caxis.value = static_cast<std::int16_t>(value);
    return e;
}

inline SDL_Event Pad(SDL_GameControllerButton button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<std::uint8_t>(button);
    return e;
}

inline SDL_Event Window(SDL_WindowEventID id)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<std::uint8_t>(id);
    return e;
}

}  // namespace sdl_events
