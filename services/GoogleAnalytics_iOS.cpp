/*
 * Sets up a logger whose InertFor::Every rule ends in the inert property whatever the "AmazonAds"
 * preference holds.
 */
#include "services/GoogleAnalytics_iOS.h"

#include "engine/registry/TypeBuilder.h"

void GoogleAnalytics_iOS::Awake()
{
    if (!s_Instance)
        s_Instance = engine::Ref<GoogleAnalytics_iOS>(this);
}

GoogleAnalytics_iOS::GoogleAnalytics_iOS() : StoreAnalytics("UA-00000000-3", "iOS", InertFor::Every) {}

void GoogleAnalytics_iOS::describe(engine::TypeBuilder<GoogleAnalytics_iOS>& type)
{
    describeFields(type);
}
