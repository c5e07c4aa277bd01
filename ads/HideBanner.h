#pragma once
// On a screen that must show no banner: hides both in-house banners while enabled, and asks the
// ads facade for the banner again when disabled.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class HideBanner : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<HideBanner>& type);
};
