#pragma once
// The game's one owner of the ad-mediation SDK (engine::AdNetwork). When it starts it copies the
// ad-unit ids from AddIds (GetIds), hands the network its settings and the SDK key, initialises it
// and, once initialised, keeps one interstitial and one rewarded ad loaded. It shows them for the
// facade (AddsCalling), reloads both 1 s of game time after every closed or failed ad and after a
// fallback to the in-house placement (LoadAds; one reload routine at a time, a new call restarts
// it), and lets the app-open placement appear on regained focus only once that reload has run.
// Banner and MREC views have in-house placements standing in when they fail to load. All SDK
// events arrive on the main thread during the frame.

#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class AdNetwork;
template <class T>
class TypeBuilder;
}  // namespace engine

class AppLovinAdsManager : public engine::Component {
public:
    static constexpr double kReloadDelay = 1.0;        // seconds of game time before a reload
    static constexpr double kStandInDelay = 0.1;       // seconds of real time before an in-house stand-in

    bool ShowDebug = false;
    bool canShowAppOpen = true;
    engine::RoutineHandle LoadingRoutine;
    std::string bannerAdUnitId;
    std::string adUnitId;
    std::string RewardedadUnitId;
    std::string mrecAdUnitId;
    bool NativeState = false;

    // The first manager to wake; null before that or once it is destroyed.
    static AppLovinAdsManager* Instance() { return s_Instance.get(); }

    bool isInterstitialLoaded() const;
    void ShowInterstitial();
    void LoadInterstitial();
    bool isRewardedLoaded() const;
    void ShowRewardedAd();
    void LoadRewardedAd();
    void LoadAds();
    void ShowBanner();
    void HideBanner();
    void ShowNativeBanner();
    void HideNativeBanner();
    bool NativeStatus() const { return NativeState; }
    void AppOpenState(bool status) { canShowAppOpen = status; }
    void OpenDebugger();
    void Logger(const std::string& str);
    // Nothing to collect here: the engine frees a scene's assets with their owners. Kept as the
    // point where a reload would give memory back.
    void ClearMemory() {}
    void GetIds();

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;

    static void describe(engine::TypeBuilder<AppLovinAdsManager>& type);

private:
    engine::Routine LoadingAds();
    engine::Routine InHouseBanner();
    engine::Routine InHouseNative();
    void OnInitialized();
    void OnFullScreenEvent(const engine::AdEvent& event);
    void OnBannerEvent(const engine::AdEvent& event);
    void OnMrecEvent(const engine::AdEvent& event);
    engine::AdNetwork* Network() const;

    inline static engine::Ref<AppLovinAdsManager> s_Instance;
};
