#pragma once
// What the behaviour registry knows of one state-behaviour class: its asset name, how to make one
// and the fields a controller file may set.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

class LoadContext;

struct BehaviourType {
    using FieldReader = std::function<bool(StateMachineBehaviour&, const nlohmann::json&, LoadContext&)>;

    std::string name;
    // A fresh, default-valued behaviour.
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    // A copy of a configured behaviour of this class (the prototype read from the asset).
    std::function<std::unique_ptr<StateMachineBehaviour>(const StateMachineBehaviour&)> copy;
    std::map<std::string, FieldReader, std::less<>> fields;
};

}  // namespace engine
