#pragma once
// The keyboard and gamepad focus of the screens: which FocusScope is in front (of those shown, the
// one drawn on top that has a button a click at its centre would press), which of its buttons holds
// the focus, and where a move sends it: to the nearest reachable button in that direction, by the
// centres of their rectangles (distance along the direction, plus twice the distance across it).
// A focused button that stops being reachable hands the focus to the scope's first one again.
//
// Update once per frame before the moves and presses; it allocates nothing once its lists have
// grown. Coordinates are window pixels of a `screen`-sized window.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    void Update(const Engine& engine, Vector2 screen);
    // A scope is in front this frame.
    bool active() const { return scope_.get() != nullptr; }
    Button* focused() const { return focused_.get(); }
    const FocusScope* scope() const { return scope_.get(); }
    // Moves the focus; false when no button lies that way (the focus stays).
    bool Move(Direction direction, Vector2 screen);
    // The scope's back button when a click could press it now; else null.
    Button* back() const;

private:
    void FindFront(const Engine& engine, Vector2 screen);
    // The scope highest in `object`'s subtree (drawn last first) with a reachable button; collects them.
    bool FindIn(GameObject& object, const Engine& engine, Vector2 screen);
    void Collect(GameObject& object, const Engine& engine, Vector2 screen);
    bool Reachable(const Button& button, Vector2 screen) const;

    Ref<FocusScope> scope_;
    Ref<Button> focused_;
    std::vector<Canvas*> canvases_;  // this frame's, kept to reuse
    std::vector<Button*> buttons_;   // the front scope's reachable buttons this frame
    std::vector<Button*> backs_;     // its back button when reachable (at most one)
};

}  // namespace engine
