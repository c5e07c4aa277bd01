/*
 * Turns descriptor text into apps in stages: size, nesting, syntax, root object, then the list,
 * each able to end the parse with its own reason. The size and nesting checks run before the tree
 * is built, so nlohmann only ever parses text of bounded size and depth. List entries are read
 * leniently: one that is not an object still yields an item, with three empty texts.
 */
#include "ads/CrossPromoDescriptor.h"

#include <nlohmann/json.hpp>

namespace {

// Refuses documents nested deeper than the descriptor ever is, before nlohmann's recursion
// (building and destroying the tree) can run out of stack on a hostile one.
bool DescriptorNestingWithin(std::string_view json, int limit)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skipping the escaped character keeps the quote in "a\"[" from ending the string, so
            // the bracket after it is not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 16, the 17th bracket open at once is refused.
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched and the depth may drop below zero; the parser rejects
            // such text later.
            --depth;
        }
    }
    return true;
}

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
    if (!DescriptorNestingWithin(json, kMaxDepth)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // No callback and no exceptions: bad syntax gives a discarded value, tested next.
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
    // A list of 70 apps gives AppsCount 70, `truncated` true and 64 Items.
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
