/*
 * Pairs each ad component class with the string that scenes know it by and hands the pairs to the
 * registry it is given, keeping no state of its own.
 */
#include "ads/AdsComponents.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/CrossPromoController.h"
#include "ads/HideBanner.h"
#include "ads/IH_AdsManager.h"
#include "ads/LevelsAdsHandler.h"
#include "ads/NativeAdsController.h"
#include "ads/PauseOnShow.h"
#include "ads/TimelineAdsController.h"
#include "ads/VelAdsMenuItem.h"
#include "ads/VelAdsTest.h"
#include "engine/registry/ComponentRegistry.h"

// The strings are independent of the C++ names: renaming a class leaves its scene name as it was,
// while changing a string cuts off scenes that use the old one. Add is a template on the component
// type, so a new entry also needs that component's header above.
void AdsComponents::Register(engine::ComponentRegistry& registry)
{
    // The facade, the start-up object, the mediation manager and the debug panel.
    registry.Add<AddsCalling>("AddsCalling");
    registry.Add<Adds>("Adds");
    registry.Add<AppLovinAdsManager>("AppLovinAdsManager");
    registry.Add<VelAdsTest>("VelAdsTest");
    registry.Add<VelAdsMenuItem>("VelAdsMenuItem");
    // The in-house placements and their companions.
    registry.Add<CrossPromoController>("CrossPromoController");
    registry.Add<IH_AdsManager>("IH_AdsManager");
    registry.Add<HideBanner>("HideBanner");
    registry.Add<NativeAdsController>("NativeAdsController");
    registry.Add<TimelineAdsController>("TimelineAdsController");
    registry.Add<LevelsAdsHandler>("LevelsAdsHandler");
    registry.Add<PauseOnShow>("PauseOnShow");
}
