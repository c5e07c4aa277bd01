/*
 * Turns requests for ads into an in-house placement or the full-screen fallback in ShowFullScreen,
 * after checking the preference counters where a request is paced. The three full-screen requests
 * differ in the format they try first and the counter that gates them. Start has to run before
 * them, because it fills _AdsManager and Manager throws while that is empty. The rating and
 * more-games requests touch no ads: they open the store link, report to analytics, or both.
 */
#include "ads/AddsCalling.h"

#include <stdexcept>

#include "ads/Adds.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/IH_AdsManager.h"
#include "ads/StoreLink.h"
#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "save/SaveKeys.h"
#include "services/GoogleAnalytics.h"

// With FullAds closed, requests alternate: a counter of 0 is raised to 1 and nothing shows, the
// next call drops it to 0 and shows, and the third is skipped again. With FullAds open this method
// leaves the raised counter alone, so the requests that follow go through.
void AddsCalling::ShowAds()
{
    engine::PreferenceStore& prefs = engine().preferences();
    if (prefs.GetInt(SaveKeys::ShowAds) == 0) {
        prefs.SetInt(SaveKeys::AddsController, 1);
        prefs.SetInt(SaveKeys::ShowAds, 1);
        return;
    }
    if (prefs.GetInt(SaveKeys::FullAds) == 0)
        prefs.SetInt(SaveKeys::ShowAds, 0);
    ShowFullScreen(FirstChoice::Interstitial);
}

void AddsCalling::ShowRewardedAds()
{
    ShowFullScreen(FirstChoice::Rewarded);
}

void AddsCalling::ShowInAppsAdds()
{
    if (engine().preferences().GetInt(SaveKeys::AddsController) != 0)
        ShowFullScreen(FirstChoice::Interstitial);
}

// Reads the same counter that ShowAds flips, so with FullAds closed a request passes after a
// skipped ShowAds and not after one that went through.
void AddsCalling::ShowAppOpenAd()
{
    if (engine().preferences().GetInt(SaveKeys::ShowAds) == 1)
        IH_AdsManager::ShowAd(&IH_AdsManager::Big);
}

void AddsCalling::ShowBanner()
{
    const Adds* adds = Adds::Instance();
    if (!adds) {
        engine().debug.Log("No Instance");
        return;
    }
    if (adds->Banner == Adds::BannerType::TopBanner)
        IH_AdsManager::ShowAd(&IH_AdsManager::TopBanner);
    else if (adds->Banner == Adds::BannerType::SmartBanner)
        IH_AdsManager::ShowAd(&IH_AdsManager::SmartBanner);
}

void AddsCalling::ShowNativeAd()
{
    IH_AdsManager::ShowAd(&IH_AdsManager::Native);
}

void AddsCalling::ShowRating()
{
    StartRoutine(SetTime());
    engine().OpenLink(StoreLink::ForApp(AddIds::Package));
    GoogleAnalytic("RU");
}

void AddsCalling::MoreGames()
{
    engine().OpenLink(StoreLink::ForApp(AddIds::Package));
}

void AddsCalling::RateAtAppstore()
{
    GoogleAnalytic("RateatAppStore");
}

void AddsCalling::RateHere()
{
    GoogleAnalytic("RateHere");
}

// A missing logger is thrown into the same catch as a failing one, so both end in one log line and
// neither stops the request that was reporting.
void AddsCalling::GoogleAnalytic(const std::string& str)
{
    try {
        GoogleAnalytics* logger = GoogleAnalytics::Instance();
        if (!logger)
            throw std::runtime_error("no analytics logger");
        logger->LogScreen(str);
    } catch (...) {
        engine().debug.Log("Analytics Error");
    }
}

engine::Routine AddsCalling::SetTime()
{
    // The lift goes over whatever is under it and gives back what is there when it ends.
    engine().timeControl.Lift(*this);
    co_await engine::WaitForSecondsRealtime{kRatingLift};
    engine().timeControl.Release(*this);
}

void AddsCalling::Awake()
{
    // A second facade leaves both the instance and the registration with the first one.
    if (s_Instance)
        return;
    s_Instance = engine::Ref<AddsCalling>(this);
    SetInstance(*this);
}

void AddsCalling::Start()
{
    _AdsManager = engine::Ref<AppLovinAdsManager>(AppLovinAdsManager::Instance());
}

void AddsCalling::OnDisable()
{
    // Switched off mid-lift, the routine ends here: so does the lift.
    engine().timeControl.Release(*this);
}

void AddsCalling::ShowFullScreen(FirstChoice first)
{
    AppLovinAdsManager& manager = Manager();
    // Cleared before an ad is shown, so that regaining focus afterwards does not bring up the
    // app-open placement as well; the manager's reload allows it again.
    manager.canShowAppOpen = false;
    const bool interstitialFirst = first == FirstChoice::Interstitial;
    if (interstitialFirst ? manager.isInterstitialLoaded() : manager.isRewardedLoaded()) {
        interstitialFirst ? manager.ShowInterstitial() : manager.ShowRewardedAd();
        return;
    }
    if (interstitialFirst ? manager.isRewardedLoaded() : manager.isInterstitialLoaded()) {
        interstitialFirst ? manager.ShowRewardedAd() : manager.ShowInterstitial();
        // The name tells which first choice was not ready: IntAds_Failed when a rewarded ad stands
        // in for an interstitial, RVIntAds_Failed the other way round.
        GoogleAnalytic(interstitialFirst ? "IntAds_Failed" : "RVIntAds_Failed");
        return;
    }
    IH_AdsManager::ShowAd(&IH_AdsManager::InHouseAd);
    manager.LoadAds();
    GoogleAnalytic("All_Ads_Failed");
}

AppLovinAdsManager& AddsCalling::Manager()
{
    if (!_AdsManager)
        throw std::runtime_error("no mediation ad manager");
    return *_AdsManager;
}

void AddsCalling::describe(engine::TypeBuilder<AddsCalling>& type)
{
    type.operation("ShowAds", &AddsCalling::ShowAds)
        .operation("ShowRewardedAds", &AddsCalling::ShowRewardedAds)
        .operation("ShowInAppsAdds", &AddsCalling::ShowInAppsAdds)
        .operation("ShowAppOpenAd", &AddsCalling::ShowAppOpenAd)
        .operation("ShowBanner", &AddsCalling::ShowBanner)
        .operation("ShowNativeAd", &AddsCalling::ShowNativeAd)
        .operation("ShowRating", &AddsCalling::ShowRating)
        .operation("MoreGames", &AddsCalling::MoreGames)
        .operation("RateAtAppstore", &AddsCalling::RateAtAppstore)
        .operation("RateHere", &AddsCalling::RateHere)
        .operation("GoogleAnalytic", &AddsCalling::GoogleAnalytic);
}
