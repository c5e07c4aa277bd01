#pragma once
// The kind of an in-house placement. The names are part of the placement's cache file names
// ("BigImage<id>.png", "Icon_MoreApps.json"), so they are written exactly so.

#include <utility>

#include "engine/registry/FieldCodec.h"

enum class InHouse : int {
    TopBanner = 0,
    SmartBanner = 1,
    Icon = 2,
    Big = 3,
    Native = 4,
    InhouseAd = 5,
    AppOpen = 6,
};

// The kind's name as cache file names use it.
constexpr const char* InHouseName(InHouse kind)
{
    switch (kind) {
    case InHouse::TopBanner: return "TopBanner";
    case InHouse::SmartBanner: return "SmartBanner";
    case InHouse::Icon: return "Icon";
    case InHouse::Big: return "Big";
    case InHouse::Native: return "Native";
    case InHouse::InhouseAd: return "InhouseAd";
    case InHouse::AppOpen: return "AppOpen";
    }
    return "Unknown";
}

template <>
struct engine::EnumNames<InHouse> {
    static constexpr std::pair<const char*, InHouse> values[] = {
        {"TopBanner", InHouse::TopBanner}, {"SmartBanner", InHouse::SmartBanner}, {"Icon", InHouse::Icon},
        {"Big", InHouse::Big},             {"Native", InHouse::Native},           {"InhouseAd", InHouse::InhouseAd},
        {"AppOpen", InHouse::AppOpen},
    };
};
