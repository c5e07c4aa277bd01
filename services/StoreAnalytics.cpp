/*
 * Starts a store logger with its own property, then decides after a delay whether to replace it.
 * Hits logged before the switch still carry the first property.
 */
#include "services/StoreAnalytics.h"

#include "engine/core/Engine.h"
#include "save/SaveKeys.h"

void StoreAnalytics::Start()
{
    TakeDevice();
    StartRoutine(SwitchOffLater());
}

StoreAnalytics::StoreAnalytics(const char* property, const char* name, InertFor inertFor) : inertFor_(inertFor)
{
    propertyID = property;
    bundleID = name;
    appName = name;
    appVersion = name;
}

engine::Routine StoreAnalytics::SwitchOffLater()
{
    co_await engine::WaitForSeconds{kInertDelay};
    const bool alternate = engine().preferences().GetInt(SaveKeys::AmazonAds) == 1;
    // With the preference at 1, AlternateStore and Every switch off; with 0, MainStore and Every
    // do.
    const bool off = inertFor_ == InertFor::Every || (inertFor_ == InertFor::AlternateStore && alternate) ||
                     (inertFor_ == InertFor::MainStore && !alternate);
    if (off)
        propertyID = kInertProperty;
}
