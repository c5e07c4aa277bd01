#pragma once
// What gameplay and the menus ask of the ads facade (`AddsCalling`): paced interstitials, rewarded
// ads, in-house placements, the rating page and more games. The facade registers itself with
// SetInstance when it wakes; until then Instance() is null. A caller never assumes it is there:
//
//     if (!IAdsCalling::Guarded([](IAdsCalling& ads) { ads.ShowAds(); }))
//         engine().debug.Log("Ads Error");
//
// calls the facade when it exists; the caller logs its fixed line when it does not or when the
// call throws, and carries on. Nothing is retried.

#include <string>

#include "core/FacadeSeam.h"

namespace Kest {

class IAdsCalling : public FacadeSeam<IAdsCalling> {
public:
    virtual void ShowAds() = 0;          // paced interstitial request with its fallbacks
    virtual void ShowRewardedAds() = 0;  // rewarded request with its fallbacks, never paced
    virtual void ShowInAppsAdds() = 0;   // interstitial request gated by "AddsController" only
    virtual void ShowAppOpenAd() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowNativeAd() = 0;
    virtual void ShowRating() = 0;       // opens the game's store page for rating
    virtual void MoreGames() = 0;        // opens the game's store page
    virtual void RateAtAppstore() = 0;
    virtual void RateHere() = 0;
    virtual void GoogleAnalytic(const std::string& str) = 0;

protected:
    ~IAdsCalling() = default;
};

}  // namespace Kest
