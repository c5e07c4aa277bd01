#pragma once
// The app store's web page of an app: "<AddIds::StoreServer>/store/apps/details?id=<id>", the id
// escaped, so no id can add to the address. Opened only through the engine's link service.

#include <string>
#include <string_view>

class StoreLink {
public:
    static std::string ForApp(std::string_view id);
};
