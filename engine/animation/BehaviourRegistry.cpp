/*
 * Looks a class up by string_view without a temporary string; adding the name again frees the type
 * returned earlier.
 */
#include "engine/animation/BehaviourRegistry.h"

namespace engine {

const BehaviourType* BehaviourRegistry::Find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

}  // namespace engine
