#pragma once
// The analytics logger of the main store's build (switched off in the alternate store's build,
// preference "AmazonAds" 1); the cross-promotion placements report their shows and clicks to it.
// The one that becomes the Instance keeps its object through scene loads: the start scene's
// analytics object holds it for the whole run.

#include "engine/core/Ref.h"
#include "services/StoreAnalytics.h"

class GoogleAnalytics_Android : public StoreAnalytics {
public:
    // The first logger of this kind to wake; null before that or once it is destroyed.
    static GoogleAnalytics_Android* Instance() { return s_Instance.get(); }

    void Awake() override;

    GoogleAnalytics_Android();

    static void describe(engine::TypeBuilder<GoogleAnalytics_Android>& type);

private:
    inline static engine::Ref<GoogleAnalytics_Android> s_Instance;
};
