#pragma once
// The analytics logger of the alternate store's build (switched off unless preference "AmazonAds" is 1).

#include "engine/core/Ref.h"
#include "services/StoreAnalytics.h"

class GoogleAnalytics_Amazon : public StoreAnalytics {
public:
    // The first logger of this kind to wake; null before that or once it is destroyed.
    static GoogleAnalytics_Amazon* Instance() { return s_Instance.get(); }

    void Awake() override;

    GoogleAnalytics_Amazon();

    static void describe(engine::TypeBuilder<GoogleAnalytics_Amazon>& type);

private:
    inline static engine::Ref<GoogleAnalytics_Amazon> s_Instance;
};
