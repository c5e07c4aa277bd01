/*
 * Turns look input into camera motion. InitFromGameManager decides whether Awake queues Init on
 * the game manager's list or Start runs it directly; Init finds the camera and the player's
 * control switch and prepares the pivot for the later calls. While the component is enabled, the
 * manager's fixed-step list drives TickUpdate, which goes through CameraInputCheck to the
 * free-look cameras first and the pivot second. Shake, the blend and update-mode changes and
 * CameraResetBack stand outside that loop, and they skip whatever reference is empty.
 */
#include "camera/CameraManager.h"

#include "core/GameManager.h"
#include "core/IControlSwitch.h"
#include "core/KestMethods.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Kest {

namespace {
// Pitch limits of the pivot, as local Euler x in [0, 360): 340 is 20 degrees up, 70 is 70 down.
constexpr float kHighestPitch = 340.0f;
constexpr float kLowestPitch = 70.0f;
}  // namespace

engine::Ref<CameraManager> CameraManager::s_Instance;

CameraManager* CameraManager::Instance(engine::Engine& engine)
{
    return engine.FindStored(s_Instance);
}

engine::CameraBrain* CameraManager::GameplayCameraBrain() const
{
    const CameraManager* live = Instance(engine());
    return live ? live->CameraBrain.get() : nullptr;
}

void CameraManager::Init()
{
    gameManager = GameManager::Instance(engine());
    // Cleared first, so a repeated Init without a brain does not keep the camera found earlier.
    camera = nullptr;
    if (engine::CameraBrain* brain = CameraBrain.get())
        camera = brain->GetComponent<engine::Camera>();
    else
        engine().debug.LogWarning("CameraManager on '" + gameObject().name() + "' has no CameraBrain");

    for (const auto& freeLook : MainCamera) {
        if (engine::FreeLookCamera* cam = freeLook.get()) {
            cam->m_XAxis.m_InputAxisName.clear();
            cam->m_YAxis.m_InputAxisName.clear();
        }
    }

    // The same search the game manager makes for its own Controller: the component on the bird's
    // object that carries the control switch.
    Controller = nullptr;
    if (GameManager* manager = gameManager.get()) {
        if (engine::Animator* player = manager->Player.get()) {
            for (const auto& component : player->gameObject().components()) {
                if (dynamic_cast<IControlSwitch*>(component.get())) {
                    // Kept as a plain Component reference; PlayerHasControl casts it back to
                    // IControlSwitch each time it asks.
                    Controller = component.get();
                    break;
                }
            }
        }
    }

    engine::Transform* pivot = FollowTarget.get();
    if (!pivot) {
        engine().debug.LogWarning("CameraManager on '" + gameObject().name() + "' has no FollowTarget");
        return;
    }
    // The local values have to be read while the pivot still has its parent. After
    // SetParent(nullptr) the local position is the world position, and using that as the offset
    // would throw the pivot far from the bird. The value read here replaces any configured
    // FollowTargetOffset.
    m_PivotTargetRot = pivot->localRotation;
    FollowTargetOffset = pivot->localPosition;
    pivot->SetParent(nullptr, true);
}

void CameraManager::AddUpdate()
{
    // Looked up through Instance and not through the cached gameManager, because OnEnable can run
    // before Init has filled that cache.
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_FixedTickUpdate.Add(GameManager::TickOf(this));
}

void CameraManager::RemoveUpdate()
{
    // Remove gets the same TickOf(this) expression that AddUpdate passed to Add, so the two have
    // to change together.
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_FixedTickUpdate.Remove(GameManager::TickOf(this));
}

void CameraManager::TickUpdate()
{
    CameraInputCheck();
}

void CameraManager::CameraInputCheck()
{
    if (!PlayerHasControl()) {
        // Zero has to be written out: nothing else here resets the axis values, so returning alone
        // would leave the last input standing in the cameras. The return also skips the pivot code
        // below.
        SetCamerasValue(0.0f, 0.0f);
        x = 0.0f;
        y = 0.0f;
        return;
    }
    // The smoothed look axes, as the touch controls deliver them.
    x = engine().input.GetAxis("Mouse X");
    y = engine().input.GetAxis("Mouse Y");
    // Done before the pivot check, so the free-look cameras still get their input in a rig that
    // has no FollowTarget.
    SetCamerasValue(x, y);

    engine::Transform* pivot = FollowTarget.get();
    if (!pivot)
        return;
    if (GameManager* manager = gameManager.get()) {
        if (engine::Animator* player = manager->Player.get())
            pivot->setPosition(player->transform().position() + FollowTargetOffset);
    }

    // With m_TurnSpeed 1.5, an x of 2 gives 3 degrees of yaw and a y of 2 gives -3 degrees of
    // tilt. The minus is needed because a growing Euler x pitches down, while a positive y should
    // look up.
    m_LookAngle = x * m_TurnSpeed;
    m_TiltAngle = -y * m_TurnSpeed;
    m_PivotTargetRot = engine::Quat::Euler(m_TiltAngle, m_LookAngle, 0.0f);
    // The increment is applied in the pivot's own frame.
    const engine::Quaternion target = pivot->rotation() * m_PivotTargetRot;
    // The slerp covers a fraction of the remaining turn: smoothing 10 with a step of 0.02 s moves
    // 0.2 of the way. At zero smoothing that fraction would be 0 and the pivot would never turn,
    // so this case sets the target directly.
    if (m_TurnSmoothing > 0.0f) {
        // Inside the physics step deltaTime is the step time.
        const float dt = engine().time.deltaTime;
        pivot->setRotation(engine::Quat::Slerp(pivot->rotation(), target, m_TurnSmoothing * dt));
    } else {
        pivot->setRotation(target);
    }
    // Has to come after the rotation is set, since it reads the pivot's new angles. Repeated yaw
    // and pitch in the pivot's own frame also build up roll, which this call removes.
    LimitPitch(*pivot);
}

void CameraManager::SetCamerasValue(float h, float v)
{
    for (const auto& freeLook : MainCamera) {
        if (engine::FreeLookCamera* cam = freeLook.get()) {
            cam->m_XAxis.m_InputAxisValue = h;
            cam->m_YAxis.m_InputAxisValue = v;
        }
    }
}

void CameraManager::Shake()
{
    if (engine::ImpulseSource* shaker = DefaultCameraShaker.get())
        shaker->GenerateImpulse();
}

void CameraManager::ChangeCameraUpdateMode(engine::CameraBrain::UpdateMethod m)
{
    if (engine::CameraBrain* brain = CameraBrain.get())
        brain->m_UpdateMethod = m;
}

void CameraManager::BlendModeChange(const engine::CameraBlendDefinition& blend)
{
    if (engine::CameraBrain* brain = CameraBrain.get())
        brain->m_DefaultBlend = blend;
}

void CameraManager::CameraResetBack()
{
    // Falls back to a lookup so that a reset requested before Init has cached the manager can
    // still find the player.
    GameManager* manager = gameManager ? gameManager.get() : GameManager::Instance(engine());
    engine::Animator* player = manager ? manager->Player.get() : nullptr;
    if (!player)
        return;
    const engine::Transform& bird = player->transform();
    if (engine::Transform* pivot = FollowTarget.get())
        KestMethods::LookAt(bird.position() + bird.forward(), *pivot);
    // The free-look heading is signed, in (-180, 180].
    const float heading = engine::Mathf::DeltaAngle(0.0f, bird.localEulerAngles().y);
    // A bird yaw of 270 degrees arrives here as a heading of -90, while 90 stays 90.
    for (const auto& freeLook : MainCamera) {
        if (engine::FreeLookCamera* cam = freeLook.get())
            cam->m_XAxis.Value = heading;
    }
}

void CameraManager::Awake()
{
    // The first manager to wake takes the slot; one that wakes while another is stored leaves it
    // alone.
    if (!s_Instance)
        s_Instance = this;
    // Awake and Start test this flag in opposite senses, so Init is not arranged by both.
    if (!InitFromGameManager)
        return;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_InitAllBehavior.Add(GameManager::m_InitAll::To<&CameraManager::Init>(this));
}

void CameraManager::OnEnable()
{
    AddUpdate();
}

void CameraManager::Start()
{
    if (!InitFromGameManager)
        Init();
}

void CameraManager::OnDisable()
{
    RemoveUpdate();
}

void CameraManager::LimitPitch(engine::Transform& pivot)
{
    const engine::Vector3 euler = pivot.localEulerAngles();
    float p = euler.x;
    // The split at 180 tells looking up from looking down: 300 (60 up) becomes 340 and 90 becomes
    // 70, while 350 and 30 stay as they are.
    if (p > 180.0f && p < kHighestPitch)
        p = kHighestPitch;
    else if (p > kLowestPitch && p < 180.0f)
        p = kLowestPitch;
    pivot.setLocalEulerAngles(engine::Vector3(p, euler.y, 0.0f));
}

bool CameraManager::PlayerHasControl() const
{
    // Without an input component (a scene with no playable bird) nothing takes the camera away.
    const auto* controls = dynamic_cast<const IControlSwitch*>(Controller.get());
    return !controls || controls->GetCanControl();
}

void CameraManager::describe(engine::TypeBuilder<CameraManager>& type)
{
    // The camera, gameManager and Controller references are left out of the fields because Init
    // finds them at run time.
    type.field("InitFromGameManager", &CameraManager::InitFromGameManager)
        .field("CameraBrain", &CameraManager::CameraBrain)
        .field("FollowTarget", &CameraManager::FollowTarget)
        .field("FollowTargetOffset", &CameraManager::FollowTargetOffset)
        .field("MainCamera", &CameraManager::MainCamera)
        .field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker)
        .field("m_TurnSpeed", &CameraManager::m_TurnSpeed)
        .field("m_TurnSmoothing", &CameraManager::m_TurnSmoothing);
    type.operation("Init", &CameraManager::Init)
        .operation("AddUpdate", &CameraManager::AddUpdate)
        .operation("RemoveUpdate", &CameraManager::RemoveUpdate)
        .operation("TickUpdate", &CameraManager::TickUpdate)
        .operation("CameraInputCheck", &CameraManager::CameraInputCheck)
        .operation("Shake", &CameraManager::Shake)
        .operation("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateMode)
        .operation("CameraResetBack", &CameraManager::CameraResetBack);
}

}  // namespace Kest
