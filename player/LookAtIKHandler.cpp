/*
 * Computes a wanted look-at weight from the camera's direction and the player's speed, then eases
 * the rig toward it. Start finds the rig and the player's body, while OnEnable and OnDisable put
 * the component on and off the manager's tick list, whose tick runs Handler. Missing references
 * are tolerated.
 */
#include "player/LookAtIKHandler.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ik/LookAtIK.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Kest {

using engine::Vec3;

namespace {
constexpr float kStillSpeed = 1.0f;  // m/s: above this the bird counts as moving
constexpr float kFadeRate = 2.0f;    // weight per second
}  // namespace

void LookAtIKHandler::Handler()
{
    // Without a camera the target stays 0, so a look-at already in progress fades out instead of
    // freezing.
    float target = 0.0f;
    look = false;
    if (const engine::Camera* cam = camera.get()) {
        const engine::Transform& self = transform();
        const engine::Vector3 d = Vec3::Normalized(cam->transform().position() - self.position());
        // With viewAngle 150 the limit is 75 degrees: a camera 90 degrees off the facing passes,
        // one 40 degrees off does not.
        look = Vec3::Angle(self.forward(), d) >= viewAngle / 2.0f;
        const engine::Rigidbody* body = m_RigidBody.get();
        // With no body found, speed reads as 0 and the angle alone decides.
        const float speed = body ? Vec3::Magnitude(body->velocity()) : 0.0f;
        if (speed > kStillSpeed)
            look = false;
        target = look ? 1.0f : 0.0f;
    }
    // A full fade takes half a second; a 0.02 s frame moves the weight by 0.04.
    w = engine::Mathf::MoveTowards(w, target, kFadeRate * engine().time.deltaTime);
    if (engine::LookAtIK* rig = LIK.get())
        rig->weight = w;
}

void LookAtIKHandler::AddUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Add(GameManager::TickOf(this));
}

void LookAtIKHandler::RemoveUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Remove(GameManager::TickOf(this));
}

void LookAtIKHandler::TickUpdate()
{
    Handler();
}

void LookAtIKHandler::OnEnable()
{
    AddUpdate();
}

void LookAtIKHandler::Start()
{
    LIK = GetComponent<engine::LookAtIK>();
    m_RigidBody = nullptr;
    if (GameManager* manager = GameManager::Instance(engine())) {
        if (const engine::Animator* player = manager->Player.get())
            m_RigidBody = player->GetComponent<engine::Rigidbody>();
    }
}

void LookAtIKHandler::OnDisable()
{
    RemoveUpdate();
}

void LookAtIKHandler::describe(engine::TypeBuilder<LookAtIKHandler>& type)
{
    type.field("camera", &LookAtIKHandler::camera).field("viewAngle", &LookAtIKHandler::viewAngle);
}

}  // namespace Kest
