#pragma once
// What the store builds' loggers (GoogleAnalytics_Android, _Amazon, _iOS) share: their own
// property id and names set at construction (all may be set in the scene), the screen size and
// client id taken at start, and 3 s of game time later a switch to the inert property when the
// build is not the one the logger serves.

#include "engine/routine/Routine.h"
#include "services/AnalyticsLogger.h"

class StoreAnalytics : public AnalyticsLogger {
public:
    // Which builds the logger is switched off for, read from preference "AmazonAds".
    enum class InertFor { AlternateStore, MainStore, Every };

    static constexpr double kInertDelay = 3.0;  // game time after start

    void Start() override;

protected:
    StoreAnalytics(const char* property, const char* name, InertFor inertFor);

private:
    engine::Routine SwitchOffLater();

    InertFor inertFor_;
};
