#pragma once
// Draws the engine's widgets (engine/ui) through Dear ImGui, and finds what a click on the window
// lands on. Every active Canvas of the loaded scenes (the persistent one included) draws in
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
// stops their presses; blocksRaycasts=false lets clicks through to what lies below.
//
// Coordinates are window pixels, x right, y down; `screenSize` is the window's size in them.

#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/PictureTextures.h"
#include "engine/ui/Rect.h"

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

    // What a click at a point lands on: the topmost widget that catches clicks (a button, image or
    // slider that is visible and whose groups block raycasts), and the button it is, if any.
    struct Hit {
        GameObject* widget = nullptr;
        Button* button = nullptr;
    };

    // After ImGui::CreateContext, before the GL backend builds its font texture: adds the widget
    // fonts and the inspector's font to ImGui's atlas. A missing, truncated or malformed file logs
    // one error line naming it and ImGui's built-in font stands in; false then.
    bool LoadFonts(Debug& debug);
    bool LoadFonts(Debug& debug, const std::string& regularFile, const std::string& boldFile);

    // Between ImGui::NewFrame and ImGui::Render: every active canvas of the loaded scenes.
    void Draw(Engine& engine, Vector2 screenSize);
    // The same for `canvases`, the enabled canvases on active objects in scene order as the
    // renderer's scene walk found them this frame (Renderer::canvases), so that no second search
    // of the scenes is made.
    void Draw(Engine& engine, Vector2 screenSize, const std::vector<Canvas*>& canvases);
    // Deletes the pictures' textures; before the GL context goes.
    void ReleasePictures() { pictures_.Release(); }

    // The topmost widget under `point`; nothing when the click falls through to the world.
    static Hit HitTest(const Engine& engine, Vector2 point, Vector2 screenSize);
    // Presses the topmost button under `point` exactly as the headless script's click does. True
    // when a widget took the click (pressed or not), false when it falls through to the world.
    static bool Click(Engine& engine, Vector2 point, Vector2 screenSize);

private:
    // What the CanvasGroups from the canvas down to an object make of it.
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    static void SortedCanvases(const Engine& engine, std::vector<Canvas*>& out);
    static void SortByOrder(std::vector<Canvas*>& canvases);
    void DrawSorted(Vector2 screenSize);
    static Hit HitIn(const std::vector<Canvas*>& canvases, Vector2 point, Vector2 screenSize);
    static Group Enter(const GameObject& object, Group group);
    static bool CatchesClicks(const GameObject& object);
    static bool HitTree(GameObject& object, const Canvas& canvas, Group group, Vector2 point, Vector2 screenSize,
                        Hit& hit);

    void DrawTree(const GameObject& object, const Canvas& canvas, Group group, Vector2 screenSize);
    void DrawWidgets(const GameObject& object, Group group, const Rect& rect, float scale);
    void DrawButton(const GameObject& object, const Button& button, Group group, const Rect& rect, float scale);
    void DrawText(const GameObject& object, Group group, const Rect& rect, float scale);
    void DrawPicture(const Image& image, Group group, const Rect& rect);
    const char* PlainText(const std::string& text);

    ImFont* regular_ = nullptr;  // owned by ImGui's font atlas
    ImFont* bold_ = nullptr;
    ImDrawList* list_ = nullptr;  // this Draw's background list
    const Button* hovered_ = nullptr;  // the button under the mouse this Draw, compared only
    bool mouseHeld_ = false;
    PictureTextures pictures_;
    // Kept between frames so that a steady frame allocates nothing.
    std::vector<Canvas*> canvases_;
    std::string plain_;
};

}  // namespace engine
