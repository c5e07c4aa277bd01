#pragma once
// What a pointer at a point of the window lands on, for the mouse, the input script's clicks and the
// keyboard and gamepad focus alike. Canvases are tested from the top down (the last drawn first:
// sortingOrder, then scene order); below a canvas, children before their parent, the last child
// first, as they draw. The topmost widget that catches clicks (a button, image, slider or label
// that is shown) is hit, and the click goes to the nearest enabled Button at or above it on its
// canvas: a tile's face image or a button's label hands the press to its button. A widget without
// a button above it swallows the click (a panel's backdrop); an object without any of those
// widgets, and everything under a CanvasGroup with blocksRaycasts false, lets it through.
//
// Coordinates are window pixels, x right, y down; `screenSize` is the window's size in them.
// Headless runs lay the canvases out at 1280 x 720.

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class Canvas;
class Engine;
class GameObject;

class WidgetHitTest {
public:
    static constexpr float kVisibleAlpha = 0.002f;  // below this a widget neither draws nor catches clicks
    static constexpr Vector2 kHeadlessScreen{1280.0f, 720.0f};

    // What the CanvasGroups from the canvas down to an object make of it.
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    struct Hit {
        GameObject* widget = nullptr;  // the topmost widget that caught the click; null: the world's
        Button* button = nullptr;      // the button it goes to, if any
    };

    // The topmost widget under `point` and its button. Searches the scenes: once per click.
    static Hit At(const Engine& engine, Vector2 point, Vector2 screenSize);
    // The same over canvases already sorted by SortedCanvases (a caller's list, reused per frame).
    static Hit In(const std::vector<Canvas*>& canvases, Vector2 point, Vector2 screenSize);
    // The enabled canvases of the loaded scenes in drawing order, into `out` (emptied first).
    static void SortedCanvases(const Engine& engine, std::vector<Canvas*>& out);
    // Puts canvases found in scene order into drawing order (sortingOrder; scene order among equals).
    static void SortByOrder(std::vector<Canvas*>& canvases);

    // `group` as changed by the CanvasGroup on `object`, if it has an enabled one.
    static Group Enter(const GameObject& object, Group group);
    // The groups from `object`'s canvas down to `object` itself, combined.
    static Group GroupOf(const GameObject& object);
    // Active in the hierarchy, under a canvas and not faded out by its groups: drawn.
    static bool Shown(const GameObject& object);
    // A shown button that takes presses: interactable, enabled, and no group above it that takes
    // no input or lets touches through.
    static bool Pressable(const Button& button);
    // The nearest enabled Button on `object` or above it, up to its canvas; null when none.
    static Button* ButtonAtOrAbove(GameObject& object);
    // The canvas `object` draws on (the nearest above it, or its own); null when none.
    static const Canvas* CanvasOf(const GameObject& object);
    static Vector2 Centre(const GameObject& object, Vector2 screenSize);

private:
    static bool CatchesClicks(const GameObject& object);
    static bool HitTree(GameObject& object, const Canvas& canvas, Group group, Vector2 point, Vector2 screenSize,
                        Hit& hit);
};

}  // namespace engine
