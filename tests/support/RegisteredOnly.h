#pragma once
// Leaves out of a scene file's objects (recursively) the components whose type `registry` does not
// know: a test program that links only some folders can still load a whole game scene.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/registry/ComponentRegistry.h"

inline void KeepRegisteredComponents(const engine::ComponentRegistry& registry, nlohmann::json& objects)
{
    for (auto& object : objects) {
        if (object.contains("components")) {
            auto& components = object["components"];
            for (auto it = components.begin(); it != components.end();)
                it = registry.Find((*it)["type"].get<std::string>()) ? it + 1 : components.erase(it);
        }
        if (object.contains("children"))
            KeepRegisteredComponents(registry, object["children"]);
    }
}
