/*
 * Shows and hides the smart banner slot directly through the registry. The style is asked for on
 * both events, and without `Adds` neither does anything.
 */
#include "ads/TimelineAdsController.h"

#include "ads/IH_AdsManager.h"
#include "ads/InHouseCalls.h"
#include "engine/registry/TypeBuilder.h"

void TimelineAdsController::OnEnable()
{
    if (InHouseCalls::NoBanner(*this))
        IH_AdsManager::ShowAd(&IH_AdsManager::SmartBanner);
}

void TimelineAdsController::OnDisable()
{
    if (InHouseCalls::NoBanner(*this))
        IH_AdsManager::HideInhouseAd(&IH_AdsManager::SmartBanner);
}

void TimelineAdsController::describe(engine::TypeBuilder<TimelineAdsController>&) {}
