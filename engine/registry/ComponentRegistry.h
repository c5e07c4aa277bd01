#pragma once
// Every component type a scene file may name, by its namespace-qualified name. Each folder of the
// game registers its classes once at start-up (see app/ and each folder's *Components.cpp).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/registry/ComponentType.h"

namespace engine {

template <class T>
class TypeBuilder;

class ComponentRegistry {
public:
    // T needs a default constructor and `static void describe(engine::TypeBuilder<T>&)`.
    template <class T>
    void Add(std::string name);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered type of a component's class, or null when it is not registered.
    const ComponentType* TypeOf(const Component& component) const;
    // The registered name of a component's class, or "" when it is not registered.
    std::string_view NameOf(const Component& component) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine

#include "engine/registry/TypeBuilder.h"

namespace engine {

template <class T>
void ComponentRegistry::Add(std::string name)
{
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->hooks = ComponentHooks<T>();
    type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> builder(*type);
    T::describe(builder);
    byType_[typeid(T)] = type.get();
    byName_[std::move(name)] = std::move(type);
}

}  // namespace engine
