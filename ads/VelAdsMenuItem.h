#pragma once
// Marks the objects of the ads debug panel in a scene; it has no fields and does nothing.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class VelAdsMenuItem : public engine::Component {
public:
    static void describe(engine::TypeBuilder<VelAdsMenuItem>& type);
};
