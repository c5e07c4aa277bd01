#pragma once
// The registry of the five in-house placements the ad logic drives: `Big` (the app-open ad),
// `Native` (stands in for the MREC), the two banner styles and `InHouseAd` (the last resort of a
// full-screen request). The references are configured in the scene; the first registry to wake is
// the Instance.
//
//     IH_AdsManager::ShowAd(&IH_AdsManager::InHouseAd);   // false: no registry or no placement
//
// The helpers find the placement through the registry and do nothing (returning false) when
// either is missing, so a caller decides what that means.

#include "ads/CrossPromoController.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class IH_AdsManager : public engine::Component {
public:
    using Slot = engine::Ref<CrossPromoController> IH_AdsManager::*;

    engine::Ref<CrossPromoController> Big;
    engine::Ref<CrossPromoController> Native;
    engine::Ref<CrossPromoController> TopBanner;
    engine::Ref<CrossPromoController> SmartBanner;
    engine::Ref<CrossPromoController> InHouseAd;

    // The registered registry; null before one wakes or once it is destroyed.
    static IH_AdsManager* Instance() { return s_Instance.get(); }
    // The placement in `slot` of the registry, or null.
    static CrossPromoController* Find(Slot slot);
    static bool ShowAd(Slot slot);
    static bool HideInhouseAd(Slot slot);

    void Awake() override;

    static void describe(engine::TypeBuilder<IH_AdsManager>& type);

private:
    inline static engine::Ref<IH_AdsManager> s_Instance;
};
