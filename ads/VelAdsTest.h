#pragma once
// The ads debug panel: buttons that choose the in-house banner style (kept in "Banner"), switch
// single ad-unit ids between empty and the network's test units (AddIds; the mediation manager
// reads them when it next starts), toggle the native-ad companion's object and the mediation
// manager's debug log, and show the smart banner on demand. Each toggle colours its button green
// (on) or red (off). The panel is for testing the ad layer: it is up only when the "AdsDebugPanel"
// setting is 1 (it switches its own object off otherwise), so players never meet it.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class VelAdsTest : public engine::Component {
public:
    inline static const engine::Vector3 kGreen{0.2f, 0.75f, 0.3f};
    inline static const engine::Vector3 kRed{0.85f, 0.22f, 0.2f};

    engine::Ref<engine::GameObject> NativeAdsController;
    bool NativeAdsControllerState = false;
    bool AdmobLoggerState = false;
    bool BannerState = false;
    bool InterstitialState = false;
    bool RewardedState = false;
    bool NativeState = false;
    engine::Ref<engine::Button> AppOpenButton;
    engine::Ref<engine::Button> BannerButton;
    engine::Ref<engine::Button> InterstitialButton;
    engine::Ref<engine::Button> RewardedButton;
    engine::Ref<engine::Button> NativeButton;
    engine::Ref<engine::Button> ShowTopBanner;
    engine::Ref<engine::Button> ShowSmartBanner;
    engine::Ref<engine::Button> DisableBanner;

    void CheckAOstatus();
    void CheckBannerStatus();
    void ToggleBanner(int i);
    void ToggleAppOpenID();
    void ToggleBannerID();
    void ToggleInterstitialID();
    void ToggleRewardedID();
    void ToggleNativeBannerID();
    void ToggleNativeAdsController();
    void ToggleAdmobLogger();
    void ShowInhouse();

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<VelAdsTest>& type);

private:
    static void Colour(const engine::Ref<engine::Button>& button, bool green);
    // Flips `state`, colours `button` and puts the test id (or "") into `id`.
    static void ToggleId(bool& state, const engine::Ref<engine::Button>& button, std::string& id,
                         const std::string& testId);
};
