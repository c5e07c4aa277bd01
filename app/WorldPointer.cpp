/*
 * Turns window pixels into world rays and world points back into pixels, and uses both to find or
 * touch the object a pixel shows. Aim builds the ray that Cast and CastPast send through the
 * physics world; PixelOf is its inverse, with the same camera, field of view and aspect, so the
 * pixel computed for an object can be cast back at it. TouchAimed joins the two directions: it
 * tries the middle pixel, then the pixels of objects that answer touches. No state is kept between
 * calls; the caller's scratch lists serve only as buffers.
 */
#include "app/WorldPointer.h"

#include <cmath>

#include "core/ITouchTarget.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/WidgetHitTest.h"

namespace {

// Half-open on both axes: in a window 1600 wide, x = 0 is on it and x = 1600 is not.
bool OnWindow(engine::Vector2 pixel, engine::Vector2 screen)
{
    return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < screen.x && pixel.y < screen.y;
}

// The walk starts at the object itself, so an object counts as under itself. A null object is
// under nothing, which PassedFor relies on.
bool Under(const engine::GameObject* object, const engine::GameObject* root)
{
    for (; object; object = object->parent()) {
        if (object == root)
            return true;
    }
    return false;
}

struct Ray {
    engine::Vector3 origin{0.0f};
    engine::Vector3 direction{0.0f, 0.0f, 1.0f};  // world axes, not normalised
    float length = 0.0f;                          // the camera's far plane, metres
};

// The ray through a window pixel, from the camera, and the physics world to cast it in; null
// without either.
const engine::PhysicsWorld* Aim(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen, Ray& ray)
{
    const engine::PhysicsWorld* physics = engine.GetSystem<engine::PhysicsWorld>();
    const engine::Camera* camera = WorldPointer::RenderingCamera(engine);
    // The size check also keeps the divisions below from dividing by zero.
    if (!physics || !camera || screen.x <= 0.0f || screen.y <= 0.0f)
        return nullptr;
    // In the camera's own axes (x right, y up, z forward), then the world's.
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float aspect = screen.x / screen.y;
    // With a 90 degree field of view (tanHalf 1) and a 1600 x 900 window (aspect 1.778), pixel
    // (1200, 225) gives x = 0.5 * 1.778 = 0.889 and y = 0.5. The y term is flipped because pixel
    // rows count downwards.
    const float x = (2.0f * point.x / screen.x - 1.0f) * tanHalf * aspect;
    const float y = (1.0f - 2.0f * point.y / screen.y) * tanHalf;
    const engine::Transform& t = camera->transform();
    ray.origin = t.position();
    ray.direction = t.rotation() * engine::Vector3(x, y, 1.0f);
    ray.length = camera->farClipPlane;
    return physics;
}

}  // namespace

// A brain whose object has no Camera falls back to the first camera found, so the result is null
// only when there is no camera at all.
const engine::Camera* WorldPointer::RenderingCamera(const engine::Engine& engine)
{
    const engine::CameraBrain* brain = engine.FindObjectOfType<engine::CameraBrain>();
    const engine::Camera* camera = brain ? brain->GetComponent<engine::Camera>() : nullptr;
    return camera ? camera : engine.FindObjectOfType<engine::Camera>();
}

WorldPointer::Hit WorldPointer::Cast(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen)
{
    Ray ray;
    const engine::PhysicsWorld* physics = Aim(engine, point, screen, ray);
    engine::RaycastHit hit;
    if (!physics ||
        !physics->Raycast(ray.origin, ray.direction, ray.length, engine::PhysicsWorld::kAllLayers,
                          engine::QueryTriggerInteraction::Ignore, hit) ||
        !hit.collider)
        return {};
    return Hit{&hit.collider->gameObject(), hit.point};
}

WorldPointer::Hit WorldPointer::CastPast(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen,
                                         const engine::GameObject* passed, std::vector<engine::RaycastHit>& hits)
{
    if (!passed)
        return Cast(engine, point, screen);
    Ray ray;
    const engine::PhysicsWorld* physics = Aim(engine, point, screen, ray);
    if (!physics)
        return {};
    physics->RaycastAll(ray.origin, ray.direction, hits, ray.length, engine::PhysicsWorld::kAllLayers,
                        engine::QueryTriggerInteraction::Ignore);
    // The first listed hit outside the passed subtree wins, so the answer is the nearest one as
    // long as the hits are listed from near to far.
    for (const engine::RaycastHit& hit : hits) {
        if (hit.collider && !Under(&hit.collider->gameObject(), passed))
            return Hit{&hit.collider->gameObject(), hit.point};
    }
    return {};
}

bool WorldPointer::PixelOf(const engine::Engine& engine, engine::Vector3 world, engine::Vector2 screen,
                           engine::Vector2& pixel)
{
    const engine::Camera* camera = RenderingCamera(engine);
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f)
        return false;
    const engine::Transform& t = camera->transform();
    const engine::Vector3 local = engine::Quat::Inverse(t.rotation()) * (world - t.position());
    // Dividing by a negative depth would mirror a point behind the camera onto the window.
    if (local.z <= camera->nearClipPlane)
        return false;
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float aspect = screen.x / screen.y;
    // Undoes Aim: in its example, the local point (8.89, 5, 10) gives x = 0.5 and y = 0.5, hence
    // pixel (1200, 225) again.
    const float x = local.x / (local.z * tanHalf * aspect);
    const float y = local.y / (local.z * tanHalf);
    pixel = engine::Vector2((x + 1.0f) * 0.5f * screen.x, (1.0f - y) * 0.5f * screen.y);
    return true;
}

const engine::GameObject* WorldPointer::PassedFor(const engine::Engine& engine, const engine::GameObject* target)
{
    const engine::GameObject* bird = engine.FindWithTag("Player");
    return bird && !Under(target, bird) ? bird : nullptr;
}

// An object is returned only if the engine accepted the touch; a refused one reads as nothing.
WorldPointer::Hit WorldPointer::Touch(engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen)
{
    const Hit hit = Cast(engine, point, screen);
    return hit.object && engine.TouchCollider(*hit.object) ? hit : Hit{};
}

WorldPointer::Hit WorldPointer::TouchAimed(engine::Engine& engine, engine::Vector2 screen, Scratch& scratch)
{
    const engine::Vector2 middle = screen * 0.5f;
    const engine::GameObject* bird = PassedFor(engine, nullptr);
    Hit best;
    // A widget over the middle blocks only this first attempt; the search around it still runs.
    if (!engine::WidgetHitTest::At(engine, middle, screen).widget) {
        best = CastPast(engine, middle, screen, bird, scratch.hits);
        if (best.object && !TakesTouches(*best.object))
            best = Hit{};
    }
    if (!best.object) {
        // Starts at the full radius, 225 pixels in a window 900 high, and shrinks to the distance
        // of each better candidate.
        float nearest = kAimRadius * screen.y;
        scratch.targets.clear();
        engine.FindObjectsOfType(scratch.targets);
        for (const Kest::ITouchTarget* target : scratch.targets) {
            // The search yields interface pointers; the cast across to Component gives access to
            // the enabled state and the object.
            const auto* component = dynamic_cast<const engine::Component*>(target);
            if (!component || !component->isActiveAndEnabled() || !target->TakesTouches())
                continue;
            engine::GameObject& object = component->gameObject();
            engine::Vector2 pixel;
            if (!PixelOf(engine, object.transform().position(), screen, pixel) || !OnWindow(pixel, screen))
                continue;
            const float off = std::hypot(pixel.x - middle.x, pixel.y - middle.y);
            // Cheap distance comes before the widget test and the ray. At equal distance the later
            // candidate replaces the earlier.
            if (off > nearest || engine::WidgetHitTest::At(engine, pixel, screen).widget)
                continue;
            // The ray must meet this very object: one hidden behind another, or whose position
            // shows only a child's collider, is passed over.
            if (const Hit hit = CastPast(engine, pixel, screen, PassedFor(engine, &object), scratch.hits);
                hit.object == &object) {
                best = hit;
                nearest = off;
            }
        }
        scratch.targets.clear();
    }
    // The touch is sent once, after the search, so rejected candidates are never touched.
    return best.object && engine.TouchCollider(*best.object) ? best : Hit{};
}

// --- helpers ---

bool WorldPointer::TakesTouches(const engine::GameObject& object)
{
    // One active component that takes touches is enough; parents and children are not asked.
    for (const auto& component : object.components()) {
        const auto* target = dynamic_cast<const Kest::ITouchTarget*>(component.get());
        if (target && component->isActiveAndEnabled() && target->TakesTouches())
            return true;
    }
    return false;
}
