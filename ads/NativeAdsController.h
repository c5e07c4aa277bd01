#pragma once
// On a screen with room for a native ad: while enabled the facade shows the Native placement, and
// with no banner style configured the smart banner stands in for the top one; when disabled the
// banner is asked for again and both placements go.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class NativeAdsController : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<NativeAdsController>& type);
};
