#pragma once
// A component that answers a touch on its object's collider (its OnMouseDown): a tap, a mouse click,
// or the desktop's aimed touch (the strike key or gamepad button with no strike button on screen, a
// click while the mouse is captured), which looks for these near the middle of the view. The
// missions' touch relay implements it; the front-end finds it without depending on that folder.

namespace Kest {

class ITouchTarget {
public:
    // False while a touch would do nothing (a relay with no calls configured).
    virtual bool TakesTouches() const = 0;

protected:
    ~ITouchTarget() = default;
};

}  // namespace Kest
