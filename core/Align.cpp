/*
 * Hands this object's transform and the event's marker to KestMethods::Align, the helper
 * GameManager::SetPlayerPosition also uses.
 */
#include "core/Align.h"

#include "core/KestMethods.h"
#include "engine/registry/TypeBuilder.h"

namespace Kest {

void Align::AlignTransform(engine::Transform& t)
{
    KestMethods::Align(transform(), t);
}

void Align::describe(engine::TypeBuilder<Align>& type)
{
    type.operation("AlignTransform", &Align::AlignTransform);
}

}  // namespace Kest
