#include "ads/AdsComponents.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/VelAdsMenuItem.h"
#include "ads/VelAdsTest.h"
#include "engine/registry/ComponentRegistry.h"

void AdsComponents::Register(engine::ComponentRegistry& registry)
{
    // The facade, the start-up object, the mediation manager and the debug panel.
    registry.Add<AddsCalling>("AddsCalling");
    registry.Add<Adds>("Adds");
    registry.Add<AppLovinAdsManager>("AppLovinAdsManager");
    registry.Add<VelAdsTest>("VelAdsTest");
    registry.Add<VelAdsMenuItem>("VelAdsMenuItem");
}
