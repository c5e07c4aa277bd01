/*
 * Builds the query text for a screen view or an event and sends it as one GET through the engine's
 * web layer. LogScreen and LogEvent differ only in the query they hand to Send, which decides
 * whether a request is made and starts Process to wait for it. The fields are read at the moment
 * of logging, so a hit logged before TakeDevice has run carries whatever screenRes and clientID
 * hold then.
 */
#include "services/AnalyticsLogger.h"

#include <memory>

#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/UrlEscape.h"
#include "engine/net/WebRequests.h"

namespace {

// A hit's answer is never read: a short wait and a small cap are plenty.
engine::WebRequestOptions HitOptions()
{
    engine::WebRequestOptions options;
    options.connectTimeoutMs = 3000;
    options.totalTimeoutMs = 8000;
    options.maxBodyBytes = 64 * 1024;
    return options;
}

}  // namespace

void AnalyticsLogger::LogScreen(const std::string& title)
{
    Send(ScreenViewQuery(title));
}

void AnalyticsLogger::LogEvent(const std::string& titleCat, const std::string& titleAction)
{
    Send(EventQuery(titleCat, titleAction));
}

std::string AnalyticsLogger::ScreenViewQuery(const std::string& title) const
{
    using engine::EscapeUrl;
    // Escaping keeps a "&" or "=" inside a title or a field from being read as the start of
    // another parameter.
    return "v=1&ul=6en-us&t=appview&sr=" + EscapeUrl(screenRes) + "&an=" + EscapeUrl(appName) +
           "&a=448166238&tid=" + EscapeUrl(propertyID) + "&aid=" + EscapeUrl(bundleID) + "&cid=" + EscapeUrl(clientID) +
           "&_u=.sB&av=" + EscapeUrl(appVersion) + "&_v=ma1b3&cd=" + EscapeUrl(title) + "&qt=2500&z=185";
}

std::string AnalyticsLogger::EventQuery(const std::string& titleCat, const std::string& titleAction) const
{
    using engine::EscapeUrl;
    return "v=1&ul=en-us&t=event&sr=" + EscapeUrl(screenRes) + "&an=" + EscapeUrl(appName) +
           "&a=448166238&tid=" + EscapeUrl(propertyID) + "&aid=" + EscapeUrl(bundleID) + "&cid=" + EscapeUrl(clientID) +
           "&_u=.sB&av=" + EscapeUrl(appVersion) + "&_v=ma1b3&ec=" + EscapeUrl(titleCat) + "&ea=" +
           EscapeUrl(titleAction) + "&qt=2500&z=185";
}

void AnalyticsLogger::TakeDevice()
{
    // Without a device service both fields keep their earlier values. A screen 1080 wide and 1920
    // high gives "1080x1920".
    if (const auto* device = engine().GetSystem<engine::Device>()) {
        screenRes = std::to_string(device->screenWidth) + "x" + std::to_string(device->screenHeight);
        clientID = device->ClientId(AddIds::Package);
    }
}

void AnalyticsLogger::Send(const std::string& query)
{
    auto* web = engine().GetSystem<engine::WebRequests>();
    if (AddIds::AnalyticsServer.empty() || !web)
        return;  // no server configured: the hit stays on the machine
    StartRoutine(Process(web->Get(AddIds::AnalyticsServer + "/collect?" + query, HitOptions())));
}

engine::Routine AnalyticsLogger::Process(std::shared_ptr<engine::WebRequest> request)
{
    // The pointer was taken by value, so the routine itself shares ownership of the request for
    // the whole wait.
    co_await engine::WaitForRequest(request);
    // The answer is not looked at: a hit that failed is dropped.
}
