/*
 * Backs a debug panel of ad switches. The app-open switch and the banner style live in the
 * preferences and are painted from there at start; the other toggles keep their state in fields of
 * this component. The id toggles share ToggleId, which writes into the strings of AddIds, while
 * the banner style and the logging flag are pushed into the live Adds and AppLovinAdsManager
 * objects when those exist.
 */
#include "ads/VelAdsTest.h"

#include "ads/Adds.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/IH_AdsManager.h"
#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "save/SaveKeys.h"

void VelAdsTest::CheckAOstatus()
{
    // A stored 1 paints the button red and any other value green.
    Colour(AppOpenButton, engine().preferences().GetInt(SaveKeys::ToggleAO) != 1);
}

void VelAdsTest::CheckBannerStatus()
{
    const int banner = engine().preferences().GetInt(SaveKeys::Banner);
    if (banner < 0 || banner > 2)
        return;  // not a style: nothing changes
    // Exactly one of the three buttons turns green, the one for the stored style.
    Colour(ShowTopBanner, banner == 1);
    Colour(ShowSmartBanner, banner == 2);
    Colour(DisableBanner, banner == 0);
    // Maps the stored number to a style by position (0 None, 1 TopBanner, 2 SmartBanner), so the
    // saved values do not depend on the enum's own numbering.
    static constexpr Adds::BannerType kStyles[] = {Adds::BannerType::None, Adds::BannerType::TopBanner,
                                                   Adds::BannerType::SmartBanner};
    // InHouseCalls reads this field on each call, so the companions follow the new style from
    // their next enable or disable.
    if (Adds* adds = Adds::Instance())
        adds->Banner = kStyles[banner];
}

void VelAdsTest::ToggleBanner(int i)
{
    // Stored first, because CheckBannerStatus reads the choice back from the preferences to paint
    // the buttons and update `Adds`.
    engine().preferences().SetInt(SaveKeys::Banner, i);
    CheckBannerStatus();
}

void VelAdsTest::ToggleAppOpenID()
{
    engine::PreferenceStore& prefs = engine().preferences();
    const bool wasOn = prefs.GetInt(SaveKeys::ToggleAO) != 0;
    prefs.SetInt(SaveKeys::ToggleAO, wasOn ? 0 : 1);
    // The new value is 0 exactly when `wasOn` was true, so this agrees with CheckAOstatus: going
    // from 1 to 0 paints green, from 0 to 1 red.
    Colour(AppOpenButton, wasOn);
}

void VelAdsTest::ToggleBannerID()
{
    ToggleId(BannerState, BannerButton, AddIds::AppLovinBannerId, AddIds::AppLovinTestBannerId);
}

void VelAdsTest::ToggleInterstitialID()
{
    ToggleId(InterstitialState, InterstitialButton, AddIds::AppLovinInterstitialId, AddIds::AppLovinTestInterstitialId);
}

void VelAdsTest::ToggleRewardedID()
{
    ToggleId(RewardedState, RewardedButton, AddIds::AppLovinRVId, AddIds::AppLovinTestRVId);
}

void VelAdsTest::ToggleNativeBannerID()
{
    ToggleId(NativeState, NativeButton, AddIds::AppLovinNativeBannerId, AddIds::AppLovinTestBannerId);
}

void VelAdsTest::ToggleNativeAdsController()
{
    // The flag flips even when no object is assigned; SetActive gets the new value, not the
    // object's current state.
    NativeAdsControllerState = !NativeAdsControllerState;
    if (NativeAdsController)
        NativeAdsController->SetActive(NativeAdsControllerState);
}

void VelAdsTest::ToggleAdmobLogger()
{
    AdmobLoggerState = !AdmobLoggerState;
    // Without a manager only the flag changes, and nothing here passes it on later; the next press
    // sends the opposite value.
    if (AppLovinAdsManager* manager = AppLovinAdsManager::Instance())
        manager->ShowDebug = AdmobLoggerState;
}

void VelAdsTest::ShowInhouse()
{
    IH_AdsManager::ShowAd(&IH_AdsManager::SmartBanner);
}

void VelAdsTest::Awake()
{
    // Any value other than 1 switches the whole object off.
    if (AddIds::AdsDebugPanel != 1)
        gameObject().SetActive(false);
}

void VelAdsTest::Start()
{
    // Brings the panel in line with the saved settings; CheckBannerStatus also applies the saved
    // style to `Adds`. The id buttons are not painted here, only when pressed.
    CheckAOstatus();
    CheckBannerStatus();
}

void VelAdsTest::Colour(const engine::Ref<engine::Button>& button, bool green)
{
    if (!button)
        return;
    // A button without an Image on its own object stays unpainted.
    if (auto* image = button->GetComponent<engine::Image>())
        image->color = green ? kGreen : kRed;
}

// `state` and `id` are references to the caller's flag and to the AddIds string itself, so a
// toggle changes what later readers of that id get. The flag flips first, because the colour and
// the id both follow its new value.
void VelAdsTest::ToggleId(bool& state, const engine::Ref<engine::Button>& button, std::string& id,
                          const std::string& testId)
{
    state = !state;
    Colour(button, state);
    id = state ? testId : std::string();
}

void VelAdsTest::describe(engine::TypeBuilder<VelAdsTest>& type)
{
    type.field("NativeAdsController", &VelAdsTest::NativeAdsController)
        .field("NativeAdsControllerState", &VelAdsTest::NativeAdsControllerState)
        .field("AdmobLoggerState", &VelAdsTest::AdmobLoggerState)
        .field("BannerState", &VelAdsTest::BannerState)
        .field("InterstitialState", &VelAdsTest::InterstitialState)
        .field("RewardedState", &VelAdsTest::RewardedState)
        .field("NativeState", &VelAdsTest::NativeState)
        .field("AppOpenButton", &VelAdsTest::AppOpenButton)
        .field("BannerButton", &VelAdsTest::BannerButton)
        .field("InterstitialButton", &VelAdsTest::InterstitialButton)
        .field("RewardedButton", &VelAdsTest::RewardedButton)
        .field("NativeButton", &VelAdsTest::NativeButton)
        .field("ShowTopBanner", &VelAdsTest::ShowTopBanner)
        .field("ShowSmartBanner", &VelAdsTest::ShowSmartBanner)
        .field("DisableBanner", &VelAdsTest::DisableBanner);
    // ToggleBanner is the one operation here that takes an argument: the style number, 0 to 2.
    type.operation("CheckAOstatus", &VelAdsTest::CheckAOstatus)
        .operation("CheckBannerStatus", &VelAdsTest::CheckBannerStatus)
        .operation("ToggleBanner", &VelAdsTest::ToggleBanner)
        .operation("ToggleAppOpenID", &VelAdsTest::ToggleAppOpenID)
        .operation("ToggleBannerID", &VelAdsTest::ToggleBannerID)
        .operation("ToggleInterstitialID", &VelAdsTest::ToggleInterstitialID)
        .operation("ToggleRewardedID", &VelAdsTest::ToggleRewardedID)
        .operation("ToggleNativeBannerID", &VelAdsTest::ToggleNativeBannerID)
        .operation("ToggleNativeAdsController", &VelAdsTest::ToggleNativeAdsController)
        .operation("ToggleAdmobLogger", &VelAdsTest::ToggleAdmobLogger)
        .operation("ShowInhouse", &VelAdsTest::ShowInhouse);
}
