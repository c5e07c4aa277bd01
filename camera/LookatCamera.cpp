#include "camera/LookatCamera.h"

#include "camera/CameraManager.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

void LookatCamera::AfterCameraUpdate()
{
    const engine::Transform* cam = _camera.get();
    if (!cam)
        return;
    // Aim one metre along the camera's forward from where this object stands, so the object faces
    // the camera's way wherever it is (a label reads the right way round, never mirrored).
    engine::Transform& self = transform();
    self.LookAt(self.position() + cam->forward(), engine::Vec3::up);
}

void LookatCamera::OnEnable()
{
    if (engine::CameraSystem* system = engine().GetSystem<engine::CameraSystem>())
        system->AddFollower(*this);
}

void LookatCamera::Start()
{
    _camera = nullptr;
    if (Kest::CameraManager* manager = Kest::CameraManager::Instance(engine())) {
        if (engine::CameraBrain* brain = manager->CameraBrain.get())
            _camera = &brain->transform();
    }
}

void LookatCamera::OnDisable()
{
    if (engine::CameraSystem* system = engine().GetSystem<engine::CameraSystem>())
        system->RemoveFollower(*this);
}

void LookatCamera::describe(engine::TypeBuilder<LookatCamera>&) {}
