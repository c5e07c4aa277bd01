/*
 * Fills the shared hit fields from the configuration and keeps the first logger to wake as the
 * static instance; a later one still runs Start on its own fields.
 */
#include "services/GoogleAnalytics.h"

#include <string>

#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/registry/TypeBuilder.h"
#include "save/SaveKeys.h"

void GoogleAnalytics::Awake()
{
    if (s_Instance)
        return;
    s_Instance = engine::Ref<GoogleAnalytics>(this);
    engine().DontDestroyOnLoad(gameObject());  // the menus and levels report to the start scene's logger
}

void GoogleAnalytics::Start()
{
    bundleID = AddIds::Package;
    appName = AddIds::AppName;
    // When the preference is 1, propertyID and appVersion keep the values they already hold.
    if (engine().preferences().GetInt(SaveKeys::AmazonAds) != 1) {
        propertyID = AddIds::propertyID;
        appVersion = std::to_string(AddIds::Bundle);
    }
    TakeDevice();
}

void GoogleAnalytics::describe(engine::TypeBuilder<GoogleAnalytics>& type)
{
    describeFields(type);
}
