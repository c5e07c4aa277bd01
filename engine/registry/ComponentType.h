#pragma once
// What the registry knows of one component class: its scene name, how to make one, the fields a
// scene file may set and the operations a scene event may call.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/event/EventArg.h"

namespace engine {

class Component;
class LoadContext;

struct OperationInfo {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const EventArg&)> invoke;
};

// A described field as tools read it back: its name and how to write its current value as text
// (engine/registry/FieldText.h), in the order `describe` lists them.
struct FieldView {
    std::string name;
    std::function<void(const Component&, std::string& out)> appendText;
};

class ComponentType {
public:
    using FieldReader = std::function<bool(Component&, const nlohmann::json&, LoadContext&)>;

    std::string name;  // namespace-qualified, e.g. "Kest::GameManager"
    std::type_index type = typeid(void);
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, OperationInfo, std::less<>> operations;
    std::vector<FieldView> fieldViews;  // every field of `fields`, in describe order

    const OperationInfo* FindOperation(std::string_view op) const;
};

}  // namespace engine
