#pragma once
// The one entry point through which gameplay and the menus ask for ads, the rating page and more
// games. ShowAds paces interstitial requests through the preference counters (see Adds): on a fresh
// install every other request is skipped until a later launch opens "FullAds". A request that shows
// takes the first of the fixed fallback order that is ready at that moment: the mediation ad asked
// for, else the other mediation format, else the in-house InHouseAd placement with a reload of both
// formats. Every fallback step goes to analytics through GoogleAnalytic, which logs "Analytics
// Error" when the analytics logger is missing or fails. Nothing waits for a load, nothing is
// queued, and no result goes back to the caller.
//
// The facade registers itself as the game's Kest::IAdsCalling when it wakes. Requests need the
// mediation manager (taken from AppLovinAdsManager::Instance when this starts); without one they
// throw std::runtime_error, which the callers' guards report as "Ads Error".

#include <string>

#include "core/IAdsCalling.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class AppLovinAdsManager;

class AddsCalling : public engine::Component, public Kest::IAdsCalling {
public:
    static constexpr double kRatingLift = 0.5;  // seconds of real time at time scale 1 while rating

    engine::Ref<AppLovinAdsManager> _AdsManager;

    // The first facade to wake; null before that or once it is destroyed.
    static AddsCalling* Instance() { return s_Instance.get(); }

    void ShowAds() override;
    void ShowRewardedAds() override;
    void ShowInAppsAdds() override;
    void ShowAppOpenAd() override;
    void ShowBanner() override;
    void ShowNativeAd() override;
    void ShowRating() override;
    void MoreGames() override;
    void RateAtAppstore() override;
    void RateHere() override;
    void GoogleAnalytic(const std::string& str) override;
    // While the store page is up a paused game runs at time scale 1 for kRatingLift of real time.
    engine::Routine SetTime();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<AddsCalling>& type);

private:
    enum class FirstChoice { Interstitial, Rewarded };

    // The fallback chain shared by the three full-screen requests.
    void ShowFullScreen(FirstChoice first);
    AppLovinAdsManager& Manager();

    inline static engine::Ref<AddsCalling> s_Instance;
};
