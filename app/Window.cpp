/*
 * Opens, adjusts and closes one SDL window with its OpenGL context. Open goes from video subsystem
 * to window to context, and a failure after the first step calls Close, which undoes whatever was
 * reached. The setters remember the last state applied and skip SDL when nothing changes.
 */
#include "app/Window.h"

#include <epoxy/gl.h>

void Window::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::WindowSize(int& width, int& height) const
{
    SDL_GetWindowSize(window_, &width, &height);
}

bool Window::Open(const char* title, int width, int height, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    // Set at once so that Close shuts the subsystem down on every later failure.
    videoStarted_ = true;
    // SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers; a
    // player would get an invisible game, so those count only when asked for by SDL_VIDEODRIVER.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // The driver "dummy" is refused when SDL_VIDEODRIVER is unset and accepted when it says
    // "dummy". The null test must come before the comparison.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)";
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The message is built before Close, whose own SDL calls could replace the error text.
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    // epoxy gives major * 10 + minor, so 3.3 is 33. It needs a current context, which
    // SDL_GL_CreateContext has just made.
    const int version = epoxy_gl_version();
    if (version < 33) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old; the game needs 3.3";
        Close();
        return false;
    }
    // Matches the initial vsync_ = true; otherwise SetVsync(true) would return early with vsync
    // still off.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void Window::SetFullscreen(bool on)
{
    // Without a window the request is dropped, not remembered for a later Open.
    if (on == fullscreen_ || !window_)
        return;
    fullscreen_ = on;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetVsync(bool on)
{
    if (on == vsync_ || !window_)
        return;
    vsync_ = on;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetMouseCaptured(bool captured)
{
    if (captured == captured_)
        return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void Window::Swap()
{
    SDL_GL_SwapWindow(window_);
}

void Window::Close()
{
    // Context, window, subsystem: the reverse of Open. Clearing the members below makes a second
    // call do nothing, as when the destructor runs after a failed Open.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    context_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}
