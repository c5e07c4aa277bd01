#pragma once
// One drawn frame of the window: the world (engine/render/Renderer), the widgets (WidgetPainter),
// the dialog on screen (DialogPainter) and the inspector overlay (F1), the last three through Dear
// ImGui. The windowed runner draws with it, and so does the renderer benchmark, so the benchmark
// measures the frame a player gets. The world's render scale follows the frame time
// (DynamicRenderScale) unless the player fixed it (GameOptions' render scale, "Full" on the
// options screen; followed from the next frame on) or the caller did (SetDynamicScale(false): screenshots, fixed benchmarks).

#include <string>

#include "app/DynamicRenderScale.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Inspector.h"
#include "engine/render/Renderer.h"
#include "engine/render/WidgetPainter.h"

class Window;

namespace engine {
class Button;
class Engine;
}

class FrameDrawer {
public:
    engine::Renderer& renderer() { return renderer_; }
    engine::Inspector& inspector() { return inspector_; }
    // The last drawn frame's figures; the caller fills frameMs, and gameMs before Draw.
    engine::FrameStats& stats() { return stats_; }
    const DynamicRenderScale& dynamicScale() const { return scale_; }
    // False: the world is drawn at full size whatever the options say.
    void SetDynamicScale(bool allowed)
    {
        scaleAllowed_ = allowed;
        renderer_.SetScaleMayDrop(allowed);  // for draws of the world alone, which read no options
    }

    // Needs the window's current GL context. False with `error` when the renderer cannot start.
    bool Create(std::string& error);
    // The ImGui context, the widget fonts and ImGui's SDL and GL back-ends for `window`.
    void StartOverlay(engine::Engine& engine, Window& window);
    void StopOverlay();
    // Stops the overlay and releases the renderer's GL objects; before the context goes.
    void Release();

    // Draws the frame into the window's back buffer (the caller swaps). `focus` is the button the
    // keyboard's and gamepad's focus ring is drawn around (null: none), `dialogFocus` the index of
    // the focused dialog button (-1: none). Returns the label of the dialog button clicked in this
    // draw, empty when none was.
    std::string Draw(engine::Engine& engine, Window& window, const engine::Button* focus = nullptr,
                     int dialogFocus = -1);

    FrameDrawer() = default;
    ~FrameDrawer() { Release(); }
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

private:
    engine::Renderer renderer_;
    engine::WidgetPainter painter_;
    engine::Inspector inspector_;
    // Turns the dynamic scale on or off as GameOptions' fixedRenderScale and SetDynamicScale say.
    void FollowOptions(const engine::Engine& engine);
    void FollowFrameTime(float drawMs);

    engine::FrameStats stats_{};
    DynamicRenderScale scale_;
    bool scaleAllowed_ = true;
    bool rendererReady_ = false;
    bool overlayReady_ = false;
};
