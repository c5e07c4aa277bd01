#pragma once
// What the placement companions ask of the rest of the ads layer: the facade's banner and native
// requests (through the core seam; "Ads Error" when there is no facade or it fails) and the banner
// style of the `Adds` start-up object.

#include <optional>

#include "ads/Adds.h"

namespace engine {
class Component;
}

class InHouseCalls {
public:
    static void ShowBanner(const engine::Component& caller);
    static void ShowNativeAd(const engine::Component& caller);
    // The configured banner style; nothing, with one "Ads Error" line, while there is no `Adds`.
    static std::optional<Adds::BannerType> BannerStyle(const engine::Component& caller);
    // True when the style is None (no banner configured), the case the companions act on.
    static bool NoBanner(const engine::Component& caller);
};
