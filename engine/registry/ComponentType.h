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

#include "engine/event/EventArg.h"

namespace engine {

class Component;
class LoadContext;

struct OperationInfo {
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const EventArg&)> invoke;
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

    const OperationInfo* FindOperation(std::string_view op) const;
};

}  // namespace engine
