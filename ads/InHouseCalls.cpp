/*
 * Forwards requests to the ads facade through a guarded call and reads the banner style from
 * `Adds`, logging through the calling component's engine when either fails.
 */
#include "ads/InHouseCalls.h"

#include "core/IAdsCalling.h"
#include "engine/core/Engine.h"
#include "engine/scene/Component.h"

void InHouseCalls::ShowBanner(const engine::Component& caller)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowBanner(); }))
        caller.engine().debug.Log("Ads Error");
}

void InHouseCalls::ShowNativeAd(const engine::Component& caller)
{
    if (!Kest::IAdsCalling::Guarded([](Kest::IAdsCalling& ads) { ads.ShowNativeAd(); }))
        caller.engine().debug.Log("Ads Error");
}

std::optional<Adds::BannerType> InHouseCalls::BannerStyle(const engine::Component& caller)
{
    if (const Adds* adds = Adds::Instance())
        return adds->Banner;
    caller.engine().debug.Log("Ads Error");
    return std::nullopt;
}

bool InHouseCalls::NoBanner(const engine::Component& caller)
{
    // An empty optional never equals a value, so without `Adds` this is false, not "no banner".
    return BannerStyle(caller) == Adds::BannerType::None;
}
