#pragma once
// Draws the engine's widgets (engine/ui) through Dear ImGui. Every active Canvas of the loaded scenes (the persistent one included) draws in
// sortingOrder, then scene order, onto ImGui's background draw list, so ImGui windows (the
// inspector) stay on top and only they make ImGui want the mouse. Below a canvas each object draws
// after its parent and before its children, each at RectTransform::ScreenRect:
//   Button  a rounded, filled game button in its Image's colour (or the default), lighter when
//           hovered, darker and pushed down while held, grey when it cannot be pressed;
//   Image   its picture (Image::picture, fitted inside the rectangle, tinted by its colour) or
//           else a filled rectangle in its colour, cut to fillAmount from the left;
//   Slider  a track, the filled part up to its value, and a knob;
//   Text    the label, rich-text tags left out, in DejaVu Sans (bold on buttons, or when the whole
//           label is in <b>) at fontSize x the
//           canvas scale, wrapped to its rectangle and placed by its alignment.
// CanvasGroup alpha multiplies down the hierarchy; interactable=false greys buttons below and
// stops their presses; blocksRaycasts=false lets clicks through to what lies below. What a click
// lands on is engine/ui/WidgetHitTest's, the same test that lights the button under the mouse.
//
// Coordinates are window pixels, x right, y down; `screenSize` is the window's size in them.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/PictureTextures.h"
#include "engine/ui/Rect.h"
#include "engine/ui/WidgetHitTest.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class Button;
class Canvas;
class Debug;
class Engine;
class GameObject;
class Image;

class WidgetPainter {
public:
    static constexpr const char* kRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // After ImGui::CreateContext, before the GL backend builds its font texture: adds the widget
    // fonts and the inspector's font to ImGui's atlas. A missing, truncated or malformed file logs
    // one error line naming it and ImGui's built-in font stands in; false then.
    bool LoadFonts(Debug& debug);
    bool LoadFonts(Debug& debug, const std::string& regularFile, const std::string& boldFile);

    // A widget of one plain colour over the whole window that the others lie on: an enabled
    // Image without a picture or a button, filled to the end.
    struct Backdrop {
        const GameObject* object = nullptr;  // null: none this frame
        Vector3 colour{0.0f};
        float alpha = 0.0f;  // 1: opaque (the world and the widgets drawn before it are hidden)
    };

    // Between ImGui::NewFrame and ImGui::Render: every active canvas of the loaded scenes.
    void Draw(Engine& engine, Vector2 screenSize);
    // Takes this frame's canvases: the enabled canvases on active objects in scene order as the
    // renderer's scene walk found them (Renderer::canvases), so that no second search of the
    // scenes is made. Returns their backdrop: the last opaque one in drawing order, else a
    // translucent one when it is the first widget drawn.
    const Backdrop& Take(const std::vector<Canvas*>& canvases, Vector2 screenSize);
    // Draws the canvases of the last Take. `backdropShown`: the world's picture already holds the
    // backdrop (the renderer cleared the window to it or mixed it into the world), so neither it
    // nor anything it hides is drawn again.
    void DrawTaken(Vector2 screenSize, bool backdropShown);
    // The button the keyboard's and gamepad's focus is on (a ring around it), or null. Compared only.
    void SetFocus(const Button* button) { focus_ = button; }
    // Deletes the pictures' textures; before the GL context goes.
    void ReleasePictures() { pictures_.Release(); }

private:
    using Group = WidgetHitTest::Group;

    void DrawSorted(Vector2 screenSize);
    void FindBackdrop(const GameObject& object, const Canvas& canvas, Group group, Vector2 screenSize);
    static bool DrawsAnything(const GameObject& object);

    // Whether the walk goes into `object` (shown, of this canvas, not faded out); `group` becomes
    // the group its widgets draw under.
    static bool Enters(const GameObject& object, const Canvas& canvas, Group& group);
    void DrawTree(const GameObject& object, const Canvas& canvas, Group group, Vector2 screenSize);
    void DrawWidgets(const GameObject& object, Group group, const Rect& rect, float scale, bool withFill);
    void DrawButton(const GameObject& object, const Button& button, Group group, const Rect& rect, float scale);
    void DrawText(const GameObject& object, Group group, const Rect& rect, float scale);
    void DrawPicture(const Image& image, Group group, const Rect& rect);
    const char* PlainText(const std::string& text);

    ImFont* regular_ = nullptr;  // owned by ImGui's font atlas
    ImFont* bold_ = nullptr;
    ImDrawList* list_ = nullptr;  // this Draw's background list
    const Button* hovered_ = nullptr;  // the button under the mouse this Draw, compared only
    const Button* focus_ = nullptr;
    bool mouseHeld_ = false;
    Backdrop backdrop_;
    bool anyDrawn_ = false;    // FindBackdrop: a widget drawn before the one it looks at
    bool skipping_ = false;    // DrawTree: before the backdrop the world shows, nothing is drawn
    PictureTextures pictures_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Canvas*> canvases_;
    std::string plain_;
};

}  // namespace engine
