/*
 * Hiding goes straight to the two registry slots, while the request on disable goes through the
 * ads facade instead.
 */
#include "ads/HideBanner.h"

#include "ads/IH_AdsManager.h"
#include "ads/InHouseCalls.h"
#include "engine/registry/TypeBuilder.h"

void HideBanner::OnEnable()
{
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::TopBanner);
    IH_AdsManager::HideInhouseAd(&IH_AdsManager::SmartBanner);
}

void HideBanner::OnDisable()
{
    InHouseCalls::ShowBanner(*this);
}

void HideBanner::describe(engine::TypeBuilder<HideBanner>&) {}
