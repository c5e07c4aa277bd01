#pragma once
// Moves its object (the water surface) to a world height, keeping its horizontal position.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class ChangeWaterLevel : public engine::Component {
public:
    float HeightLevel = 14.5f;  // world height to move to, metres

    void Change();

    static void describe(engine::TypeBuilder<ChangeWaterLevel>& type);
};
