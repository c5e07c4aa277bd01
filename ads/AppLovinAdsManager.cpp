/*
 * Drives the ad network through load, show and event steps, with the network's events closing the
 * loop. Start configures and initialises it, OnInitialized subscribes and makes the first loads,
 * and a closed or failed full-screen ad leads through LoadAds to the next load. The flag
 * canShowAppOpen ties this to the focus handling: it is cleared when a full-screen ad is displayed
 * and set when LoadingAds ends. Every path looks the network up through Network, and most of them
 * quietly do nothing when there is none.
 */
#include "ads/AppLovinAdsManager.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/IH_AdsManager.h"
#include "core/AddIds.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"

// False also means that there is no network, so a true result lets the caller use Network()
// without a null check, as ShowInterstitial does.
bool AppLovinAdsManager::isInterstitialLoaded() const
{
    const engine::AdNetwork* network = Network();
    return network && network->IsReady(adUnitId);
}

void AppLovinAdsManager::ShowInterstitial()
{
    if (isInterstitialLoaded())
        Network()->Show(adUnitId);
    // When nothing was ready, this is the call that starts a load, so a failed request at least
    // prepares the next one.
    LoadInterstitial();
}

void AppLovinAdsManager::LoadInterstitial()
{
    // An ad that is already waiting is kept; a new load is requested only when none is ready.
    if (engine::AdNetwork* network = Network(); network && !isInterstitialLoaded())
        network->Load(engine::AdFormat::Interstitial, adUnitId);
}

bool AppLovinAdsManager::isRewardedLoaded() const
{
    const engine::AdNetwork* network = Network();
    return network && network->IsReady(RewardedadUnitId);
}

// Works as ShowInterstitial does, on the rewarded unit.
void AppLovinAdsManager::ShowRewardedAd()
{
    if (isRewardedLoaded())
        Network()->Show(RewardedadUnitId);
    LoadRewardedAd();
}

void AppLovinAdsManager::LoadRewardedAd()
{
    if (engine::AdNetwork* network = Network(); network && !isRewardedLoaded())
        network->Load(engine::AdFormat::Rewarded, RewardedadUnitId);
}

void AppLovinAdsManager::LoadAds()
{
    // Without the stop, the older routine would run on after its handle is overwritten and reload
    // a second time. Calls at 0 s and 0.6 s thus give one reload, at 1.6 s of game time.
    StopRoutine(LoadingRoutine);
    LoadingRoutine = StartRoutine(LoadingAds());
}

void AppLovinAdsManager::ShowBanner()
{
    // Clears the in-house banners as well as the SDK view, so the two kinds do not overlap. With
    // no network the method ends with both hidden.
    HideBanner();
    engine::AdNetwork* network = Network();
    if (!network)
        return;
    network->CreateView(engine::AdFormat::Banner, bannerAdUnitId, engine::AdViewPosition::TopCenter);
    network->Subscribe(engine::AdFormat::Banner, *this, [this](const engine::AdEvent& e) { OnBannerEvent(e); });
    network->ShowView(bannerAdUnitId);
}

void AppLovinAdsManager::HideBanner()
{
    if (engine::AdNetwork* network = Network())
        network->HideView(bannerAdUnitId);
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::TopBanner);
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::SmartBanner);
}

void AppLovinAdsManager::ShowNativeBanner()
{
    HideNativeBanner();
    engine::AdNetwork* network = Network();
    if (!network)
        return;
    network->CreateView(engine::AdFormat::Mrec, mrecAdUnitId, engine::AdViewPosition::CenterLeft);
    network->Subscribe(engine::AdFormat::Mrec, *this, [this](const engine::AdEvent& e) { OnMrecEvent(e); });
    network->ShowView(mrecAdUnitId);
    // Set on the request, not on the load; OnMrecEvent takes it back if the load fails.
    NativeState = true;
}

void AppLovinAdsManager::HideNativeBanner()
{
    if (engine::AdNetwork* network = Network())
        network->HideView(mrecAdUnitId);
    NativeState = false;
}

void AppLovinAdsManager::OpenDebugger()
{
    if (engine::AdNetwork* network = Network())
        network->ShowMediationDebugger();
}

// Only messages sent through here depend on ShowDebug; the other handlers write to the log
// directly.
void AppLovinAdsManager::Logger(const std::string& str)
{
    if (ShowDebug)
        engine().debug.Log(str);
}

void AppLovinAdsManager::GetIds()
{
    bannerAdUnitId = AddIds::AppLovinBannerId;
    adUnitId = AddIds::AppLovinInterstitialId;
    RewardedadUnitId = AddIds::AppLovinRVId;
    mrecAdUnitId = AddIds::AppLovinNativeBannerId;
}

void AppLovinAdsManager::Awake()
{
    if (!s_Instance)
        s_Instance = engine::Ref<AppLovinAdsManager>(this);
}

void AppLovinAdsManager::Start()
{
    // The unit ids are empty until this runs, and every load, show and view call needs them.
    GetIds();
    engine::AdNetwork* network = Network();
    if (!network) {
        engine().debug.LogError("No ad network in this engine: mediation ads stay off");
        return;
    }
    // The settings use other units than AddIds: 75 percent becomes 0.75, and below, 1500
    // milliseconds become 1.5 seconds. The cast keeps the division from being done in integers.
    network->settings.fillRate = static_cast<float>(AddIds::AdFillPercent) / 100.0f;
    network->settings.loadSeconds = AddIds::AdLoadMilliseconds / 1000.0;
    network->settings.closeAfterSeconds = AddIds::AdCloseSeconds;
    network->settings.autoCloseSeconds = AddIds::AdAutoCloseSeconds;
    // Set before Initialize, so that an initialisation which completes at once still reaches
    // OnInitialized.
    network->SetInitializedHandler(*this, [this] { OnInitialized(); });
    network->SetSdkKey(AddIds::AppLovinSdkKey);
    network->Initialize();
}

void AppLovinAdsManager::OnApplicationFocus(bool focus)
{
    // Runs on both losing and regaining focus, and before the new request below, which would
    // otherwise be hidden again at once.
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::Big);
    if (!canShowAppOpen || !focus)
        return;
    if (AddsCalling* calling = AddsCalling::Instance())
        calling->ShowAppOpenAd();
    else
        engine().debug.Log("No Instance");
}

engine::Routine AppLovinAdsManager::LoadingAds()
{
    ClearMemory();
    // This wait is in game time, so at time scale 0 it stands still: nothing is reloaded and
    // canShowAppOpen is not set here until the game runs again.
    co_await engine::WaitForSeconds{kReloadDelay};
    if (!isInterstitialLoaded())
        LoadInterstitial();
    if (!isRewardedLoaded())
        LoadRewardedAd();
    canShowAppOpen = true;
}

engine::Routine AppLovinAdsManager::InHouseBanner()
{
    co_await engine::WaitForSecondsRealtime{kStandInDelay};
    const Adds* adds = Adds::Instance();
    if (!adds)
        co_return;
    if (adds->Banner == Adds::BannerType::TopBanner)
        IH_AdsManager::ShowAd(&IH_AdsManager::TopBanner);
    else if (adds->Banner == Adds::BannerType::SmartBanner)
        IH_AdsManager::ShowAd(&IH_AdsManager::SmartBanner);
}

engine::Routine AppLovinAdsManager::InHouseNative()
{
    co_await engine::WaitForSecondsRealtime{kStandInDelay};
    IH_AdsManager::ShowAd(&IH_AdsManager::Native);
}

void AppLovinAdsManager::OnInitialized()
{
    engine::AdNetwork* network = Network();
    // Each format is subscribed before its first load, so that a result which comes quickly is not
    // missed. The network is not checked for null because Start installs this handler only on an
    // existing one.
    network->Subscribe(engine::AdFormat::Interstitial, *this, [this](const engine::AdEvent& e) { OnFullScreenEvent(e); });
    LoadInterstitial();
    network->Subscribe(engine::AdFormat::Rewarded, *this, [this](const engine::AdEvent& e) { OnFullScreenEvent(e); });
    LoadRewardedAd();
}

void AppLovinAdsManager::OnFullScreenEvent(const engine::AdEvent& event)
{
    using Kind = engine::AdEventKind;
    switch (event.kind) {
    case Kind::Loaded:
        engine().debug.Log(event.format == engine::AdFormat::Interstitial ? "Loaded Inter" : "Loaded Rewarded");
        break;
    case Kind::LoadFailed:
        // No retry is started from here; the next LoadAds, or a show request that finds nothing
        // ready, asks again.
        engine().debug.Log(event.error);
        break;
    case Kind::Displayed:
        canShowAppOpen = false;
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::Big);
        break;
    case Kind::DisplayFailed:
    case Kind::Hidden:
        // Both ends of a show lead here, so after the reload delay the ads are requested again and
        // the app-open placement is allowed once more.
        LoadAds();
        break;
    case Kind::Clicked:
    case Kind::RewardReceived:
        break;
    }
}

void AppLovinAdsManager::OnBannerEvent(const engine::AdEvent& event)
{
    if (event.kind == engine::AdEventKind::Loaded) {
        engine().debug.Log("Loaded Banner");
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::TopBanner);
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::SmartBanner);
    } else if (event.kind == engine::AdEventKind::LoadFailed) {
        engine().debug.Log(event.error);
        // The in-house banner comes only after a failed load; a later Loaded event hides it again.
        StartRoutine(InHouseBanner());
    }
}

void AppLovinAdsManager::OnMrecEvent(const engine::AdEvent& event)
{
    if (event.kind == engine::AdEventKind::Loaded) {
        Logger("Loaded MREC");
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::Native);
    } else if (event.kind == engine::AdEventKind::LoadFailed) {
        engine().debug.Log(event.error);
        NativeState = false;
        StartRoutine(InHouseNative());
    }
}

// Looked up on each call instead of being kept; null when the engine has no such system.
engine::AdNetwork* AppLovinAdsManager::Network() const
{
    return engine().GetSystem<engine::AdNetwork>();
}

void AppLovinAdsManager::describe(engine::TypeBuilder<AppLovinAdsManager>& type)
{
    type.field("ShowDebug", &AppLovinAdsManager::ShowDebug);
    type.operation("ShowInterstitial", &AppLovinAdsManager::ShowInterstitial)
        .operation("LoadInterstitial", &AppLovinAdsManager::LoadInterstitial)
        .operation("ShowRewardedAd", &AppLovinAdsManager::ShowRewardedAd)
        .operation("LoadRewardedAd", &AppLovinAdsManager::LoadRewardedAd)
        .operation("LoadAds", &AppLovinAdsManager::LoadAds)
        .operation("ShowBanner", &AppLovinAdsManager::ShowBanner)
        .operation("HideBanner", &AppLovinAdsManager::HideBanner)
        .operation("ShowNativeBanner", &AppLovinAdsManager::ShowNativeBanner)
        .operation("HideNativeBanner", &AppLovinAdsManager::HideNativeBanner)
        .operation("AppOpenState", &AppLovinAdsManager::AppOpenState)
        .operation("OpenDebugger", &AppLovinAdsManager::OpenDebugger)
        .operation("Logger", &AppLovinAdsManager::Logger)
        .operation("ClearMemory", &AppLovinAdsManager::ClearMemory);
}
