/*
 * Looks up registered component types by scene name or by C++ class. The name map owns the entries
 * and the class map points to them, so returned pointers last only as long as the owning entry.
 */
#include "engine/registry/ComponentRegistry.h"

namespace engine {

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const
{
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const
{
    // Matches the exact class; an unregistered subclass of a registered type gives null.
    return Find(std::type_index(typeid(component)));
}

std::string_view ComponentRegistry::NameOf(const Component& component) const
{
    const ComponentType* type = TypeOf(component);
    return type ? std::string_view(type->name) : std::string_view();
}

}  // namespace engine
