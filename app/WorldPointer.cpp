#include "app/WorldPointer.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

}  // namespace

const engine::Camera* WorldPointer::RenderingCamera(const engine::Engine& engine)
{
    const engine::CameraBrain* brain = engine.FindObjectOfType<engine::CameraBrain>();
    const engine::Camera* camera = brain ? brain->GetComponent<engine::Camera>() : nullptr;
    return camera ? camera : engine.FindObjectOfType<engine::Camera>();
}

engine::GameObject* WorldPointer::ObjectAt(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen)
{
    const engine::PhysicsWorld* physics = engine.GetSystem<engine::PhysicsWorld>();
    const engine::Camera* camera = RenderingCamera(engine);
    if (!physics || !camera || screen.x <= 0.0f || screen.y <= 0.0f)
        return nullptr;
    // The ray through the pixel, in the camera's own axes (x right, y up, z forward), then the world's.
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    const float aspect = screen.x / screen.y;
    const float x = (2.0f * point.x / screen.x - 1.0f) * tanHalf * aspect;
    const float y = (1.0f - 2.0f * point.y / screen.y) * tanHalf;
    const engine::Transform& t = camera->transform();
    const engine::Vector3 direction = t.rotation() * engine::Vector3(x, y, 1.0f);
    engine::RaycastHit hit;
    if (!physics->Raycast(t.position(), direction, camera->farClipPlane, engine::PhysicsWorld::kAllLayers,
                          engine::QueryTriggerInteraction::Ignore, hit) ||
        !hit.collider)
        return nullptr;
    return &hit.collider->gameObject();
}

bool WorldPointer::PixelOf(const engine::Engine& engine, engine::Vector3 world, engine::Vector2 screen,
                           engine::Vector2& pixel)
{
    const engine::Camera* camera = RenderingCamera(engine);
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f)
        return false;
    const engine::Transform& t = camera->transform();
    const engine::Vector3 local = engine::Quat::Inverse(t.rotation()) * (world - t.position());
    if (local.z <= camera->nearClipPlane)
        return false;
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * kDegToRad);
    const float aspect = screen.x / screen.y;
    const float x = local.x / (local.z * tanHalf * aspect);
    const float y = local.y / (local.z * tanHalf);
    pixel = engine::Vector2((x + 1.0f) * 0.5f * screen.x, (1.0f - y) * 0.5f * screen.y);
    return true;
}

bool WorldPointer::Touch(engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen)
{
    engine::GameObject* object = ObjectAt(engine, point, screen);
    return object && engine.TouchCollider(*object);
}
