#pragma once
// Something placed from the camera's final placement of the frame (a camera-facing label): the
// CameraSystem calls it every frame once the brains of the after-LateUpdate phase have written
// their cameras, so it never trails the camera by a frame. Listed in OnEnable, removed in OnDisable
// (CameraSystem::AddFollower / RemoveFollower).

namespace engine {

class CameraFollower {
public:
    virtual void AfterCameraUpdate() = 0;

protected:
    ~CameraFollower() = default;
};

}  // namespace engine
