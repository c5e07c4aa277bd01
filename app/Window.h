#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context through libepoxy, vsync on
// unless switched off, resizable, borderless fullscreen on request. Owns the SDL video subsystem
// while open.

#include <SDL.h>

#include <string>

class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // Pixels of the GL framebuffer (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;

    // False with `error` when there is no display, no GL context, or GL below 3.3.
    bool Open(const char* title, int width, int height, std::string& error);
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Frames held to the display's refresh (on after Open).
    void SetVsync(bool on);
    // Hides and confines the cursor (relative mouse mode) while `captured`.
    void SetMouseCaptured(bool captured);
    void Swap();
    void Close();

    Window() = default;
    ~Window() { Close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool captured_ = false;
};
