#pragma once
// Switches Environment on when it wakes.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class CityActivator : public engine::Component {
public:
    engine::Ref<engine::GameObject> Environment;  // may be empty

    void Awake() override;

    static void describe(engine::TypeBuilder<CityActivator>& type);
};
