#pragma once
// Reads a scene-file object of named keys in place (a table row of a component), key by key, with
// the load context's field path naming the key being read ("Rows.LevelIndex"), so an error points
// at it. `readKey(key, item)` reads one key and returns its KeyRead; an unknown key fails the load.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/registry/LoadContext.h"

namespace engine {

enum class KeyRead { Read, Failed, Unknown };

// `shape` describes the expected object for the error when `value` is not one.
template <class ReadKey>
bool ReadObjectFields(const nlohmann::json& value, LoadContext& context, const char* shape, ReadKey&& readKey)
{
    if (!value.is_object())
        return context.Fail(std::string(shape) + ", got " + std::string(value.type_name()));
    const std::string outer = context.at.field;
    for (const auto& [key, item] : value.items()) {
        context.at.field = outer + "." + key;
        const KeyRead result = readKey(key, item);
        if (result == KeyRead::Unknown)
            return context.Fail("unknown key \"" + key + "\"");
        if (result == KeyRead::Failed)
            return false;
    }
    context.at.field = outer;
    return true;
}

}  // namespace engine
