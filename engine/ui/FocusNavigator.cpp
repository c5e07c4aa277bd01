/*
 * Rebuilds the focus state from the scene on each Update and moves the focus among the buttons
 * found. Update calls FindFront, which walks the canvases from the top one down; FindIn looks for
 * a scope in each, Collect gathers the buttons below it, and Reachable filters them through the
 * hit test. Move and back then work on those lists, which hold raw pointers, so they belong after
 * Update in the same frame.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetHitTest.h"

namespace engine {

void FocusNavigator::Update(const Engine& engine, Vector2 screen)
{
    FindFront(engine, screen);
    Button* focused = focused_.get();
    // Keeping a button that is still listed stops the rebuild from undoing an earlier Move.
    if (focused && std::find(buttons_.begin(), buttons_.end(), focused) != buttons_.end())
        return;
    focused_ = nullptr;
    if (buttons_.empty())
        return;
    Button* first = scope_ ? scope_->firstSelected.get() : nullptr;
    const bool firstReachable = first && std::find(buttons_.begin(), buttons_.end(), first) != buttons_.end();
    // Without a reachable firstSelected, the first button in hierarchy order takes the focus, a
    // parent before its children.
    focused_ = firstReachable ? first : buttons_.front();
}

bool FocusNavigator::Move(Direction direction, Vector2 screen)
{
    Button* from = focused_.get();
    if (!from)
        return false;
    const Vector2 origin = WidgetHitTest::Centre(from->gameObject(), screen);
    const Vector2 way = direction == Direction::Up     ? Vector2(0.0f, -1.0f)
                        : direction == Direction::Down ? Vector2(0.0f, 1.0f)
                        : direction == Direction::Left ? Vector2(-1.0f, 0.0f)
                                                       : Vector2(1.0f, 0.0f);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* button : buttons_) {
        if (button == from)
            continue;
        const Vector2 offset = WidgetHitTest::Centre(button->gameObject(), screen) - origin;
        const float along = offset.x * way.x + offset.y * way.y;
        const float across = std::abs(offset.x * way.y - offset.y * way.x);
        if (along <= 0.5f)
            continue;  // not that way
        // Moving Right, a button 100 px right and 10 px down scores 100 + 2 * 10 = 120 and beats
        // one 60 px right and 40 px down, at 60 + 2 * 40 = 140. On a tie the earlier button in the
        // list stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    if (!best)
        return false;
    focused_ = best;
    return true;
}

Button* FocusNavigator::back() const
{
    return backs_.empty() ? nullptr : backs_.front();
}

// --- helpers ---

void FocusNavigator::FindFront(const Engine& engine, Vector2 screen)
{
    scope_ = nullptr;
    buttons_.clear();
    backs_.clear();
    // Filled before FindIn runs, because Reachable hit-tests against this list.
    WidgetHitTest::SortedCanvases(engine, canvases_);
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        if (FindIn((*it)->gameObject(), engine, screen))
            return;
    }
}

bool FocusNavigator::FindIn(GameObject& object, const Engine& engine, Vector2 screen)
{
    if (!object.activeInHierarchy())
        return false;
    // Drawn last is on top: the last child first, its own subtree before it.
    for (int i = object.childCount() - 1; i >= 0; --i) {
        GameObject& child = object.GetChild(i);
        // A child with its own Canvas is left to the loop in FindFront.
        if (!child.GetComponent<Canvas>() && FindIn(child, engine, screen))
            return true;
    }
    FocusScope* scope = object.GetComponent<FocusScope>();
    if (!scope || !scope->enabled() || !WidgetHitTest::Shown(object))
        return false;
    Collect(object, engine, screen);
    // The list is still empty here, so the search can go on to an outer scope or a lower canvas.
    if (buttons_.empty())
        return false;
    scope_ = scope;
    if (Button* back = scope->backButton.get(); back && Reachable(*back, screen))
        backs_.push_back(back);
    return true;
}

void FocusNavigator::Collect(GameObject& object, const Engine& engine, Vector2 screen)
{
    if (!object.activeInHierarchy())
        return;
    if (Button* button = object.GetComponent<Button>(); button && Reachable(*button, screen))
        buttons_.push_back(button);
    for (int i = 0; i < object.childCount(); ++i)
        Collect(object.GetChild(i), engine, screen);
}

bool FocusNavigator::Reachable(const Button& button, Vector2 screen) const
{
    if (!WidgetHitTest::Pressable(button))
        return false;
    const Vector2 centre = WidgetHitTest::Centre(button.gameObject(), screen);
    // Written as a negated test so that a NaN centre is refused too; the right and bottom edges
    // count as outside.
    if (!(centre.x >= 0.0f && centre.y >= 0.0f && centre.x < screen.x && centre.y < screen.y))
        return false;
    // When something else takes the hit at the centre, the pointers differ and the button is left
    // out.
    return WidgetHitTest::In(canvases_, centre, screen).button == &button;
}

}  // namespace engine
