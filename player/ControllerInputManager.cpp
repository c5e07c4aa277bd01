/*
 * Turns one frame of touch input into one CharacterController::Move call. OnEnable and OnDisable
 * put the tick on and off the game manager's list, and Start resolves the character, without which
 * a tick does nothing. ViewCamera decides which transform is the view, ViewRotation turns that
 * into a rotation, and InputHandler projects the stick through it. The run toggle and the flags
 * m_Jump and m_CamConfigured carry state between these calls.
 */
#include "player/ControllerInputManager.h"

#include "core/GameManager.h"
#include "core/ICameraRig.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"

namespace Kest {

using engine::Vec3;
using engine::Vector3;

namespace {
constexpr float kWalkScale = 0.5f;  // movement length while not running
}

void ControllerInputManager::Init()
{
    // Must be read before ViewCamera runs: that call writes the rig's camera into m_Cam, after
    // which a configured camera could not be told from a found one.
    m_CamConfigured = static_cast<bool>(m_Cam);
    if (!ViewCamera())
        engine().debug.LogWarning(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls.");
    m_Character = GetComponent<CharacterController>();
}

void ControllerInputManager::InputHandler()
{
    CharacterController* character = m_Character.get();
    if (!character)
        return;
    if (!CanControl) {
        // The bird keeps being simulated and animated, standing still; presses are not read.
        character->Move(Vector3(0.0f), false);
        return;
    }
    const engine::TouchControls& input = engine().input;
    const float h = input.GetAxisRaw("Horizontal");
    const float v = input.GetAxisRaw("Vertical");
    m_Fly = input.GetKeyDown("E");
    // A request already set is kept rather than overwritten with this frame's false; it is cleared
    // only after Move has received it.
    if (!m_Jump)
        m_Jump = input.GetButtonDown("Jump");

    if (engine::Quaternion view; ViewRotation(view)) {
        const Vector3 forward = view * Vec3::forward;
        // Dropping y and normalising keeps forward speed independent of camera pitch: looking 60
        // degrees down, (0, -0.87, 0.5) flattens to (0, 0, 0.5) and becomes (0, 0, 1).
        m_CamForward = Vec3::Normalized(Vector3(forward.x, 0.0f, forward.z));
        m_Move = v * m_CamForward + h * (view * Vec3::right);
    } else {
        m_Move = v * Vec3::forward + h * Vec3::right;
    }

    if (input.GetButtonDown("Run"))
        m_Run = !m_Run;
    if (m_Fly)
        character->Fly = !character->Fly;
    if (!m_Run)
        m_Move *= kWalkScale;

    character->Move(m_Move, m_Jump);
    m_Jump = false;
}

void ControllerInputManager::AddUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Add(GameManager::TickOf(this));
}

void ControllerInputManager::RemoveUpdate()
{
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Remove(GameManager::TickOf(this));
}

void ControllerInputManager::TickUpdate()
{
    InputHandler();
}

void ControllerInputManager::OnEnable()
{
    AddUpdate();
}

void ControllerInputManager::Start()
{
    Init();
}

void ControllerInputManager::OnDisable()
{
    RemoveUpdate();
}

const engine::Transform* ControllerInputManager::ViewCamera()
{
    if (m_CamConfigured && m_Cam)
        return m_Cam.get();
    // Reached also when a configured camera no longer exists. The flag never returns to true here,
    // so from then on the rig decides.
    m_CamConfigured = false;
    engine::CameraBrain* brain = ICameraRig::GameplayBrain(engine(), m_CameraRig);
    engine::Transform* view = brain ? &brain->transform() : nullptr;
    if (m_Cam.get() != view)
        m_Cam = view;
    return view;
}

bool ControllerInputManager::ViewRotation(engine::Quaternion& out)
{
    const engine::Transform* view = ViewCamera();
    if (!view)
        return false;
    // Read the flag only after ViewCamera, which may just have cleared it. In the rig case view is
    // the brain's own transform, so the brain is found on its object.
    const engine::CameraBrain* brain = m_CamConfigured ? nullptr : view->gameObject().GetComponent<engine::CameraBrain>();
    out = brain ? brain->AimRotation() : view->rotation();
    return true;
}

void ControllerInputManager::describe(engine::TypeBuilder<ControllerInputManager>& type)
{
    type.field("CanControl", &ControllerInputManager::CanControl).field("m_Cam", &ControllerInputManager::m_Cam);
    type.operation("SetCanControl", &ControllerInputManager::SetCanControl);
}

}  // namespace Kest
