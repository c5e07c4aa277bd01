#pragma once
// Keeps an object (a label, a marker, a sprite) turned the same way as the gameplay camera. It
// turns after the camera brain has placed the camera for the frame (a CameraFollower of the camera
// system), so it never trails a moving camera.

#include "engine/camera/CameraFollower.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class LookatCamera : public engine::Component, public engine::CameraFollower {
public:
    engine::Ref<engine::Transform> _camera;  // the camera brain's object; found at start

    void AfterCameraUpdate() override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LookatCamera>& type);
};
