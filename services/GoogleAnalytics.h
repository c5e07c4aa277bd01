#pragma once
// The game's analytics logger: the ads facade and the rating prompt send their screen names
// straight to it, VelAnalytics sends the cleaned mission and menu names. At start it takes the
// names and ids from AddIds (the property and version only for the main store, preference
// "AmazonAds" not 1), then the screen size and the client id. The logger that becomes the Instance
// keeps its object through scene loads, so one placed in the start scene serves the whole run.

#include "engine/core/Ref.h"
#include "services/AnalyticsLogger.h"

class GoogleAnalytics : public AnalyticsLogger {
public:
    // The first logger to wake; null before that or once it is destroyed.
    static GoogleAnalytics* Instance() { return s_Instance.get(); }

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<GoogleAnalytics>& type);

private:
    inline static engine::Ref<GoogleAnalytics> s_Instance;
};
