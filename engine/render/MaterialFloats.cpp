/*
 * Keeps name and value pairs in a flat list that each call scans from the front, comparing whole
 * names.
 */
#include "engine/render/MaterialFloats.h"

namespace engine {

void MaterialFloats::Set(std::string_view name, float value)
{
    for (auto& [key, v] : entries_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    // Reached only when no entry matched, so each name occurs once.
    entries_.emplace_back(std::string(name), value);
}

float MaterialFloats::Get(std::string_view name, float fallback) const
{
    for (const auto& [key, v] : entries_) {
        if (key == name)
            return v;
    }
    return fallback;
}

bool MaterialFloats::Has(std::string_view name) const
{
    for (const auto& entry : entries_) {
        if (entry.first == name)
            return true;
    }
    return false;
}

}  // namespace engine
