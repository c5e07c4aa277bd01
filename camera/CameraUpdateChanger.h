#pragma once
// Sets the camera brain's update method from a scene event, through the camera manager.

#include "engine/camera/CameraBrain.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Kest {

class CameraUpdateChanger : public engine::Component {
public:
    engine::CameraBrain::UpdateMethod m_UpdateMethod = engine::CameraBrain::UpdateMethod::LateUpdate;

    void ChangeCameraUpdateMode();

    static void describe(engine::TypeBuilder<CameraUpdateChanger>& type);
};

}  // namespace Kest
