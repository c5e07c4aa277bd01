/*
 * Resolves a slot, passed as a pointer to member, on the current registry and forwards show or
 * hide to the placement found there.
 */
#include "ads/IH_AdsManager.h"

#include "engine/registry/TypeBuilder.h"

CrossPromoController* IH_AdsManager::Find(Slot slot)
{
    IH_AdsManager* registry = Instance();
    return registry ? (registry->*slot).get() : nullptr;
}

bool IH_AdsManager::ShowAd(Slot slot)
{
    CrossPromoController* placement = Find(slot);
    if (placement)
        placement->ShowAd();
    // True means a placement was found, not that an ad appeared: with no Apps the placement shows
    // nothing.
    return placement != nullptr;
}

bool IH_AdsManager::HideInhouseAd(Slot slot)
{
    CrossPromoController* placement = Find(slot);
    if (placement)
        placement->HideInhouseAd();
    return placement != nullptr;
}

void IH_AdsManager::Awake()
{
    // A second registry waking while the first lives changes nothing.
    if (!s_Instance)
        s_Instance = engine::Ref<IH_AdsManager>(this);
}

void IH_AdsManager::describe(engine::TypeBuilder<IH_AdsManager>& type)
{
    type.field("Big", &IH_AdsManager::Big)
        .field("Native", &IH_AdsManager::Native)
        .field("TopBanner", &IH_AdsManager::TopBanner)
        .field("SmartBanner", &IH_AdsManager::SmartBanner)
        .field("InHouseAd", &IH_AdsManager::InHouseAd);
}
