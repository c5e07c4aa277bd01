#pragma once
// On a cutscene's screen: with no banner style configured, the smart banner shows while it is
// enabled and goes when it is disabled.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TimelineAdsController : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<TimelineAdsController>& type);
};
