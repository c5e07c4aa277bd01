/*
 * Switches the referenced object off when the scene calls setFalse, and does nothing when the
 * reference is empty.
 */
#include "missions/setActive.h"

#include "engine/registry/TypeBuilder.h"

void setActive::setFalse()
{
    if (engine::GameObject* object = Gameobject.get())
        object->SetActive(false);
}

void setActive::describe(engine::TypeBuilder<setActive>& type)
{
    type.field("Gameobject", &setActive::Gameobject).field("EnableDelay", &setActive::EnableDelay);
    type.operation("setFalse", &setActive::setFalse);
}
