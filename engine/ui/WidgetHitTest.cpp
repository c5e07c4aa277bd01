/*
 * Finds the topmost widget under a point by walking the canvases' object trees, and tells whether
 * a single object is shown or a button takes presses. At gathers and sorts the canvases, In tries
 * them from last to first, and HitTree descends one tree with the group state built up so far.
 * Shown and Pressable start from an object instead, so GroupOf rebuilds that state by climbing.
 * Both directions go through Enter and end at the nearest canvas, which keeps their answers in
 * agreement.
 */
#include "engine/ui/WidgetHitTest.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

WidgetHitTest::Hit WidgetHitTest::At(const Engine& engine, Vector2 point, Vector2 screenSize)
{
    std::vector<Canvas*> canvases;
    SortedCanvases(engine, canvases);
    return In(canvases, point, screenSize);
}

WidgetHitTest::Hit WidgetHitTest::In(const std::vector<Canvas*>& canvases, Vector2 point, Vector2 screenSize)
{
    Hit hit;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Each canvas starts from a fresh Group, so groups outside a nested canvas have no effect
        // on it.
        if (HitTree((*it)->gameObject(), **it, Group{}, point, screenSize, hit))
            return hit;
    }
    return hit;
}

void WidgetHitTest::SortedCanvases(const Engine& engine, std::vector<Canvas*>& out)
{
    out.clear();
    engine.FindObjectsOfType(out);
    out.erase(std::remove_if(out.begin(), out.end(), [](const Canvas* c) { return !c->enabled(); }), out.end());
    SortByOrder(out);
}

void WidgetHitTest::SortByOrder(std::vector<Canvas*>& canvases)
{
    // Insertion sort: stable (scene order among equals) and without the buffer std::stable_sort takes.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        std::size_t j = i;
        // The strict comparison keeps equals in place: orders 2, 0, 2, 1 become 0, 2, 2, 1 and
        // then 0, 1, 2, 2, with the two 2s never swapped.
        for (; j > 0 && canvases[j - 1]->sortingOrder > canvas->sortingOrder; --j)
            canvases[j] = canvases[j - 1];
        canvases[j] = canvas;
    }
}

WidgetHitTest::Group WidgetHitTest::Enter(const GameObject& object, Group group)
{
    if (const auto* g = object.GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Clamping keeps each factor within 0 to 1, so alpha cannot rise on the way down (0.5
        // under 0.5 gives 0.25); HitTree relies on this when it drops a whole subtree at a faded
        // object.
        group.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        group.interactable = group.interactable && g->interactable;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    return group;
}

WidgetHitTest::Group WidgetHitTest::GroupOf(const GameObject& object)
{
    // Groups multiply, so the order of the climb does not matter; it stops at the canvas.
    Group group;
    for (const GameObject* at = &object; at; at = at->parent()) {
        group = Enter(*at, group);
        if (at->GetComponent<Canvas>())
            break;
    }
    return group;
}

bool WidgetHitTest::Shown(const GameObject& object)
{
    const Canvas* canvas = CanvasOf(object);
    return object.activeInHierarchy() && canvas && canvas->enabled() && GroupOf(object).alpha >= kVisibleAlpha;
}

bool WidgetHitTest::Pressable(const Button& button)
{
    if (!button.interactable || !button.isActiveAndEnabled() || !Shown(button.gameObject()))
        return false;
    const Group group = GroupOf(button.gameObject());
    return group.interactable && group.blocksRaycasts;
}

Button* WidgetHitTest::ButtonAtOrAbove(GameObject& object)
{
    for (GameObject* at = &object; at; at = at->parent()) {
        // A disabled button is passed over and the climb goes on, but an enabled one with
        // interactable false is still returned; Pressable is what refuses it.
        if (Button* button = at->GetComponent<Button>(); button && button->enabled())
            return button;
        if (at->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

const Canvas* WidgetHitTest::CanvasOf(const GameObject& object)
{
    for (const GameObject* at = &object; at; at = at->parent()) {
        if (const Canvas* canvas = at->GetComponent<Canvas>())
            return canvas;
    }
    return nullptr;
}

Vector2 WidgetHitTest::Centre(const GameObject& object, Vector2 screenSize)
{
    const Rect rect = RectTransform::ScreenRect(object, screenSize);
    return (rect.min + rect.max) * 0.5f;
}

// --- helpers ---

bool WidgetHitTest::CatchesClicks(const GameObject& object)
{
    auto enabled = [](const auto* c) { return c && c->enabled(); };
    return enabled(object.GetComponent<Button>()) || enabled(object.GetComponent<Image>()) ||
           enabled(object.GetComponent<Slider>()) || enabled(object.GetComponent<Text>());
}

bool WidgetHitTest::HitTree(GameObject& object, const Canvas& canvas, Group group, Vector2 point,
                            Vector2 screenSize, Hit& hit)
{
    if (!object.activeInHierarchy())
        return false;
    // This holds for a disabled nested canvas too: SortedCanvases leaves it out, so At finds
    // nothing under it.
    if (&object != &canvas.gameObject() && object.GetComponent<Canvas>())
        return false;  // a nested canvas is tested on its own
    group = Enter(object, group);
    if (group.alpha < kVisibleAlpha || !group.blocksRaycasts)
        return false;
    // Children draw over their parent: they are tested first, the last drawn first.
    for (int i = object.childCount() - 1; i >= 0; --i) {
        if (HitTree(object.GetChild(i), canvas, group, point, screenSize, hit))
            return true;
    }
    // The canvas's own object is never a hit, even with an Image on it, so empty canvas area lets
    // the point through.
    if (&object == &canvas.gameObject() || !CatchesClicks(object))
        return false;
    // Tested after the children, so a child that sticks out of its parent's rectangle can still be
    // hit.
    if (!RectTransform::ScreenRect(object, screenSize).Contains(point))
        return false;
    hit.widget = &object;
    hit.button = ButtonAtOrAbove(object);
    return true;
}

}  // namespace engine
