/*
 * Turns downloaded JSON text into a bounded list of apps. Parse applies its limits in order of
 * cost, size first and nesting second, before it builds a tree; every refusal returns nothing and
 * leaves its reason in `error`. DescriptorText then reads each field of a list element, so a
 * malformed element still takes up a place, with empty texts.
 */
#include "ads/CrossPromoDescriptor.h"

#include <nlohmann/json.hpp>

#include "engine/serial/JsonNesting.h"

namespace {

std::string DescriptorText(const nlohmann::json& app, const char* key)
{
    if (!app.is_object())
        return {};
    const auto found = app.find(key);
    return found != app.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view json, std::string& error)
{
    error.clear();
    if (json.size() > kMaxTextBytes) {
        error = "larger than " + std::to_string(kMaxTextBytes >> 10) + " KiB";
        return std::nullopt;
    }
    // Refused before nlohmann's recursion (building and destroying the tree) can run out of stack.
    if (!engine::JsonNestingWithin(json, kMaxDepth)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // With exceptions switched off, bad syntax comes back as a discarded value, tested next,
    // instead of a throw.
    const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto list = document.find(kListName);
    if (list == document.end() || !list->is_array()) {
        error = std::string("no \"") + kListName + "\" list";
        return std::nullopt;
    }
    CrossPromoDescriptor descriptor;
    // Taken before the cap applies: a list of 70 apps gives AppsCount 70, truncated true and 64
    // Items.
    descriptor.AppsCount = static_cast<int>(list->size());
    descriptor.truncated = list->size() > kMaxItems;
    for (const auto& app : *list) {
        if (descriptor.Items.size() == kMaxItems)
            break;
        descriptor.Items.push_back({DescriptorText(app, "AppTitle"), DescriptorText(app, "IconUrl"),
                                    DescriptorText(app, "Id")});
    }
    return descriptor;
}
