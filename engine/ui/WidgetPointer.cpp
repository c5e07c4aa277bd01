/*
 * Turns a down and an up into at most one button press, hit testing afresh at each end and keeping
 * only the pressed button in between.
 */
#include "engine/ui/WidgetPointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/WidgetHitTest.h"

namespace engine {

bool WidgetPointer::Down(const Engine& engine, Vector2 point, Vector2 screenSize)
{
    const WidgetHitTest::Hit hit = WidgetHitTest::At(engine, point, screenSize);
    pressed_ = hit.button && WidgetHitTest::Pressable(*hit.button) ? hit.button : nullptr;
    return hit.widget != nullptr;
}

Button* WidgetPointer::Up(const Engine& engine, Vector2 point, Vector2 screenSize)
{
    Button* pressed = pressed_.get();
    // Cleared before Press runs, so whatever the press sets off already finds held() null.
    pressed_ = nullptr;
    if (!pressed)
        return nullptr;
    const WidgetHitTest::Hit hit = WidgetHitTest::At(engine, point, screenSize);
    if (hit.button != pressed || !pressed->Press())
        return nullptr;
    return pressed;
}

}  // namespace engine
