#pragma once
// What the analytics loggers (GoogleAnalytics and its store variants) share: the fields a hit is
// made of and the hits themselves. A hit is one GET of "<AddIds::AnalyticsServer>/collect?<query>",
// its parameters in a fixed order, every value escaped; it is sent and forgotten: a routine on the
// logger's object waits for it and drops it whatever the answer (no retry, no queue). Nothing is
// sent while no server is configured. The variants differ only in how they fill the fields.

#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class WebRequest;
template <class T>
class TypeBuilder;
}  // namespace engine

class AnalyticsLogger : public engine::Component {
public:
    std::string propertyID;  // tid: the analytics property
    std::string bundleID;    // aid: the app's identifier
    std::string appName;     // an
    std::string appVersion;  // av
    std::string screenRes;   // sr: "<width>x<height>" in pixels, taken at start
    std::string clientID;    // cid: the device's app-specific id, taken at start

    // Sends one screen-view hit for `title` and returns at once.
    void LogScreen(const std::string& title);
    // Sends one event hit (category `titleCat`, action `titleAction`) and returns at once.
    void LogEvent(const std::string& titleCat, const std::string& titleAction);

    // The query of a screen-view hit for `title` and of an event hit, from the current fields.
    std::string ScreenViewQuery(const std::string& title) const;
    std::string EventQuery(const std::string& titleCat, const std::string& titleAction) const;

    // The property id that switches a logger off for the store builds it does not serve.
    static constexpr const char* kInertProperty = "00-00000000-0";

protected:
    // Fills screenRes and clientID from the device.
    void TakeDevice();
    // Lists the shared fields in a variant's describe.
    template <class T>
    static void describeFields(engine::TypeBuilder<T>& type);

private:
    void Send(const std::string& query);
    engine::Routine Process(std::shared_ptr<engine::WebRequest> request);
};

template <class T>
void AnalyticsLogger::describeFields(engine::TypeBuilder<T>& type)
{
    using Field = std::string T::*;
    type.field("propertyID", static_cast<Field>(&AnalyticsLogger::propertyID))
        .field("bundleID", static_cast<Field>(&AnalyticsLogger::bundleID))
        .field("appName", static_cast<Field>(&AnalyticsLogger::appName))
        .field("appVersion", static_cast<Field>(&AnalyticsLogger::appVersion))
        .field("screenRes", static_cast<Field>(&AnalyticsLogger::screenRes))
        .field("clientID", static_cast<Field>(&AnalyticsLogger::clientID));
    type.operation("LogScreen", static_cast<void (T::*)(const std::string&)>(&AnalyticsLogger::LogScreen));
}
