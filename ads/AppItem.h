#pragma once
// One promoted app of a cross-promotion descriptor, copied from its app object.

#include <string>

struct AppItem {
    std::string AppTitle;  // logged to analytics when the app is shown
    std::string IconUrl;   // absolute address of its picture (PNG or JPEG)
    std::string Id;        // store identifier (package name): installed check, store page, cache name
};
