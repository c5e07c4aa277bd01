/*
 * Passes a press on this object to the scene as one OnClick call.
 */
#include "missions/OnMouseDownEvents.h"

#include "engine/registry/TypeBuilder.h"

void OnMouseDownEvents::OnMouseDown()
{
    OnClick.Invoke();
}

void OnMouseDownEvents::describe(engine::TypeBuilder<OnMouseDownEvents>& type)
{
    type.field("OnClick", &OnMouseDownEvents::OnClick);
}
