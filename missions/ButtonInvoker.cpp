/*
 * Forwards a scene call to a button's click event, so whatever is attached to the button runs
 * without any pointer input.
 */
#include "missions/ButtonInvoker.h"

#include "engine/registry/TypeBuilder.h"
#include "engine/ui/Button.h"

void ButtonInvoker::OnClickInvokeButtton()
{
    if (engine::Button* button = Button.get())
        button->onClick.Invoke();
}

void ButtonInvoker::describe(engine::TypeBuilder<ButtonInvoker>& type)
{
    type.field("Button", &ButtonInvoker::Button);
    type.operation("OnClickInvokeButtton", &ButtonInvoker::OnClickInvokeButtton);
}
