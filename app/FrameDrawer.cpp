#include "app/FrameDrawer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <chrono>

#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/DialogPainter.h"
#include "save/GameOptions.h"

bool FrameDrawer::Create(std::string& error)
{
    rendererReady_ = renderer_.Create(error);
    return rendererReady_;
}

void FrameDrawer::StartOverlay(engine::Engine& engine, Window& window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's files
    ImGui::StyleColorsDark();
    painter_.LoadFonts(engine.debug);  // before the GL backend builds its font texture
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    overlayReady_ = true;
}

void FrameDrawer::StopOverlay()
{
    if (!overlayReady_)
        return;
    painter_.ReleasePictures();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    overlayReady_ = false;
}

void FrameDrawer::Release()
{
    StopOverlay();
    if (rendererReady_)
        renderer_.Release();
    rendererReady_ = false;
}

std::string FrameDrawer::Draw(engine::Engine& engine, Window& window, const engine::Button* focus, int dialogFocus)
{
    const auto start = std::chrono::steady_clock::now();
    FollowOptions(engine);
    renderer_.SetScaleMayDrop(scale_.enabled());
    renderer_.SetRenderScale(scale_.scale());
    int width = 0;
    int height = 0;
    window.DrawableSize(width, height);
    int windowWidth = 0;
    int windowHeight = 0;
    window.WindowSize(windowWidth, windowHeight);
    const engine::Vector2 screen(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    // The widgets' backdrop goes to the renderer: under an opaque one the world is not drawn, a
    // translucent one is mixed into the world instead of being drawn over it.
    renderer_.Prepare(engine, width, height, stats_);
    const engine::WidgetPainter::Backdrop& backdrop = painter_.Take(renderer_.canvases(), screen);
    renderer_.SetBackdrop(backdrop.colour, backdrop.object ? backdrop.alpha : 0.0f);
    renderer_.Present(engine, width, height, stats_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    painter_.SetFocus(focus);
    painter_.DrawTaken(screen, renderer_.backdropShown());
    std::string answer = engine::DialogPainter::Draw(engine, screen, dialogFocus);
    if (inspector_.visible())
        inspector_.Draw(engine, stats_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    FollowFrameTime(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    return answer;
}

void FrameDrawer::FollowOptions(const engine::Engine& engine)
{
    const auto* options = engine.GetSystem<GameOptions>();
    scale_.SetEnabled(scaleAllowed_ && !(options && options->values().fixedRenderScale));
}

void FrameDrawer::FollowFrameTime(float drawMs)
{
    if (!scale_.enabled())
        return;
    // The picture finished, so that the time counts the driver's work but not a wait for the
    // display (which the swap after this does).
    const auto start = std::chrono::steady_clock::now();
    glFinish();
    const float finishMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    scale_.Record(stats_.gameMs + drawMs + finishMs);
}
