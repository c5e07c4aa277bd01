#pragma once
// Keeps an object (a label, a marker, a sprite) turned the same way as the gameplay camera. Turns
// in LateUpdate, after every per-frame update has moved things.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class LookatCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> _camera;  // the camera brain's object; found at start

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<LookatCamera>& type);
};
