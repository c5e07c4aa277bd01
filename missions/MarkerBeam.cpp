/*
 * Sets a line's opacity from the camera's distance to it. OnEnable and OnDisable add and remove
 * the object as a follower of the camera system, Start looks up the camera's transform, and
 * AfterCameraUpdate measures. While the line or the camera is unknown, AfterCameraUpdate returns
 * without writing.
 */
#include "missions/MarkerBeam.h"

#include <algorithm>

#include "camera/CameraManager.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"

void MarkerBeam::AfterCameraUpdate()
{
    engine::LineRenderer* beam = Beam.get();
    const engine::Transform* cam = _camera.get();
    if (!beam || !cam || beam->positionCount() < 2)
        return;
    const engine::Transform& placed = beam->transform();
    // Brings points kept in the line's local space into world space, where the eye is.
    const auto point = [&](int index) {
        const engine::Vector3& p = beam->positions[static_cast<std::size_t>(index)];
        return beam->useWorldSpace ? p : placed.TransformPoint(p);
    };
    const engine::Vector3 foot = point(0);
    const engine::Vector3 along = point(beam->positionCount() - 1) - foot;
    const float length2 = engine::Vec3::Dot(along, along);
    const engine::Vector3 eye = cam->position();
    // Projects the eye onto the straight line from first to last point; the clamp stays between
    // those ends, and a zero-length beam uses its foot instead of dividing by zero.
    const float t = length2 > 0.0f ? std::clamp(engine::Vec3::Dot(eye - foot, along) / length2, 0.0f, 1.0f) : 0.0f;
    const float distance = engine::Vec3::Distance(eye, foot + along * t);
    // The minimum keeps the divisor positive when FadeFar is not above FadeNear. With 6 and 20 the
    // span is 14, so 13 metres gives alpha 0.5.
    const float span = std::max(FadeFar - FadeNear, 0.01f);
    beam->SetFloat("_Alpha", std::clamp((distance - FadeNear) / span, 0.0f, 1.0f));
}

void MarkerBeam::OnEnable()
{
    if (engine::CameraSystem* system = engine().GetSystem<engine::CameraSystem>())
        system->AddFollower(*this);
}

void MarkerBeam::Start()
{
    if (!Beam)
        Beam = GetComponent<engine::LineRenderer>();
    _camera = nullptr;
    if (Kest::CameraManager* manager = Kest::CameraManager::Instance(engine())) {
        if (engine::CameraBrain* brain = manager->CameraBrain.get())
            _camera = &brain->transform();
    }
}

void MarkerBeam::OnDisable()
{
    if (engine::CameraSystem* system = engine().GetSystem<engine::CameraSystem>())
        system->RemoveFollower(*this);
}

void MarkerBeam::describe(engine::TypeBuilder<MarkerBeam>& type)
{
    type.field("Beam", &MarkerBeam::Beam)
        .field("FadeNear", &MarkerBeam::FadeNear, {0.0f, 1000.0f})
        .field("FadeFar", &MarkerBeam::FadeFar, {0.0f, 1000.0f});
}
