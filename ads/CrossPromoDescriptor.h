#pragma once
// The cross-promotion descriptor: a JSON object whose "AppsList-Android" array lists the apps to
// promote, each an object with "AppTitle", "IconUrl" and "Id" texts. Other keys are ignored; a key
// that is missing or not a text reads as empty (an empty id is later skipped).
//
// The text comes from the network, so reading is bounded: a text above kMaxTextBytes, or nested
// deeper than kMaxDepth, is refused; of a longer list only the first kMaxItems apps are kept
// (AppsCount still counts them all, `truncated` says so).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AppItem.h"

struct CrossPromoDescriptor {
    static constexpr const char* kListName = "AppsList-Android";
    static constexpr std::size_t kMaxTextBytes = 256u << 10;  // 256 KiB
    static constexpr std::size_t kMaxItems = 64;
    static constexpr int kMaxDepth = 16;

    int AppsCount = 0;  // length of the list
    int Version = 0;    // named but never read: always 0
    std::vector<AppItem> Items;
    bool truncated = false;  // the list had more than kMaxItems apps

    // The descriptor in `json`, or nothing with `error` saying why (not JSON, too large, no list).
    static std::optional<CrossPromoDescriptor> Parse(std::string_view json, std::string& error);
};
