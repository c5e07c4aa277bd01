/*
 * Turns a press into one call on the engine's input, as a key or a button depending on IsKey; an
 * empty Input does nothing.
 */
#include "screens/TouchControlButton.h"

#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

void TouchControlButton::Press()
{
    if (Input.empty())
        return;
    if (IsKey)
        engine().input.PressKey(Input);
    else
        engine().input.PressButton(Input);
}

void TouchControlButton::describe(engine::TypeBuilder<TouchControlButton>& type)
{
    type.field("Input", &TouchControlButton::Input).field("IsKey", &TouchControlButton::IsKey);
    type.operation("Press", &TouchControlButton::Press);
}
