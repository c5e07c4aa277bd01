/*
 * Ties each component class to a name string in the engine's registry. The string is written out
 * by hand, so renaming a class does not change its registered name. The shared bases
 * AnalyticsLogger and StoreAnalytics have no entry; only the concrete types are added.
 */
#include "services/ServicesComponents.h"

#include "engine/registry/ComponentRegistry.h"
#include "services/GoogleAnalytics.h"
#include "services/GoogleAnalytics_Amazon.h"
#include "services/GoogleAnalytics_Android.h"
#include "services/GoogleAnalytics_iOS.h"
#include "services/NotificationController.h"
#include "services/PopupView.h"
#include "services/VelAnalytics.h"
#include "services/VelAppNotifications.h"

void ServicesComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<GoogleAnalytics>("GoogleAnalytics");
    registry.Add<GoogleAnalytics_Amazon>("GoogleAnalytics_Amazon");
    registry.Add<GoogleAnalytics_Android>("GoogleAnalytics_Android");
    registry.Add<GoogleAnalytics_iOS>("GoogleAnalytics_iOS");
    registry.Add<VelAnalytics>("VelAnalytics");
    registry.Add<VelAppNotifications>("VelAppNotifications");
    registry.Add<NotificationController>("NotificationController");
    registry.Add<PopupView>("PopupView");
}
