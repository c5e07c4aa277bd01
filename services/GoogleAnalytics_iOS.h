#pragma once
// The analytics logger of another platform's build (always switched off here).

#include "engine/core/Ref.h"
#include "services/StoreAnalytics.h"

class GoogleAnalytics_iOS : public StoreAnalytics {
public:
    // The first logger of this kind to wake; null before that or once it is destroyed.
    static GoogleAnalytics_iOS* Instance() { return s_Instance.get(); }

    void Awake() override;

    GoogleAnalytics_iOS();

    static void describe(engine::TypeBuilder<GoogleAnalytics_iOS>& type);

private:
    inline static engine::Ref<GoogleAnalytics_iOS> s_Instance;
};
