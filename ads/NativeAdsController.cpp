/*
 * Native and banner requests pass through the ads facade, while the smart banner and the hiding go
 * directly to registry slots. Without `Adds`, NoBanner is false and the banner slots are left
 * alone.
 */
#include "ads/NativeAdsController.h"

#include "ads/IH_AdsManager.h"
#include "ads/InHouseCalls.h"
#include "engine/registry/TypeBuilder.h"

void NativeAdsController::OnEnable()
{
    InHouseCalls::ShowNativeAd(*this);
    if (InHouseCalls::NoBanner(*this)) {
        IH_AdsManager::ShowAd(&IH_AdsManager::SmartBanner);
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::TopBanner);
    }
}

void NativeAdsController::OnDisable()
{
    InHouseCalls::ShowBanner(*this);
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::Native);
    if (InHouseCalls::NoBanner(*this))
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::SmartBanner);
}

void NativeAdsController::describe(engine::TypeBuilder<NativeAdsController>&) {}
