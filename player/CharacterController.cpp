/*
 * Turns a movement vector and a jump flag into the rotation, animator parameters and velocity of
 * one rigid body, on the ground or in flight. Start caches the components, and Move works through
 * its steps and leaves the results in members such as m_IsGrounded, m_ForwardAmount and
 * m_FlyAmount, from which OnAnimatorMove later picks a velocity. The order of the steps matters: a
 * jump or flight changes m_IsGrounded midway and later steps act on the new value. The flags read
 * from the animator arrive late in Move, so its earlier steps work with those of the previous
 * call.
 */
#include "player/CharacterController.h"

#include <cmath>

#include "core/ICameraRig.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/ik/GrounderFullBody.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "player/ControllerInputManager.h"
#include "player/Grounder.h"

namespace Kest {

using engine::Mathf;
using engine::Quat;
using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vec3;
using engine::Vector3;

namespace {
constexpr float kDampTime = 0.1f;          // seconds, damping of the animator floats
constexpr float kRunThreshold = 0.75f;     // forward input from which the bird runs
constexpr float kIdleRunValue = 3.0f;      // "Run" below the run threshold
constexpr float kBoostThreshold = 0.5f;    // flight forward input above which the bird boosts
constexpr float kRollFadeSeconds = 0.1f;   // fixed-time cross-fade into "Roll"
constexpr float kAirGroundCheck = 0.01f;   // metres, ground-ray values while still rising
constexpr float kLevelRate = 5.0f;         // per second: levelling, leaning and flight turning
constexpr float kFlyLiftSpeed = 0.5f;      // m/s: rise when close to the ground in flight
constexpr float kIkWeightRate = 2.0f;      // per second: foot IK weight change
constexpr float kDegToRad = 0.017453292f;
}  // namespace

// The early returns leave the state as it was, so OnAnimatorMove then goes on using the amounts of
// the last full call.
void CharacterController::Move(const Vector3& moveIn, bool jump)
{
    if (Driving || !m_Grounder)
        return;
    engine::Transform* self = m_Transform.get();
    if (!self)
        return;  // not started yet
    const float dt = engine().time.deltaTime;

    // Only the input is dropped while interacting. The remaining steps still run, so the probe,
    // levelling and animator stay up to date.
    Vector3 move = Interacting ? Vector3(0.0f) : moveIn;
    m_MoveDirection = move;
    // Turning and the heading angle both need a direction. Falling back to the own forward avoids
    // a look rotation from a zero vector and makes the angle to turn zero.
    if (Vec3::Magnitude(move) == 0.0f)
        m_MoveDirection = self->forward();
    // Keeps diagonals from being faster: (1, 0, 1) has length 1.41 and becomes about (0.71, 0,
    // 0.71). Shorter vectors keep their length as analogue input.
    if (Vec3::Magnitude(move) > 1.0f)
        move = Vec3::Normalized(move);
    // From here on z is forward and x sideways in the character's own frame. A character facing
    // world +x that is told to move (1, 0, 0) gets (0, 0, 1).
    move = self->InverseTransformDirection(move);

    // Not probed in flight, where Flight sets the flag itself. The first call after Fly is cleared
    // probes again.
    if (!Fly)
        m_IsGrounded = m_Grounder->Grounded(*self, m_GroundCheckDistance, m_GroundCheckDistanceOffset,
                                            static_cast<std::uint32_t>(GroundMask), this);
    const ControllerInputManager* input = m_ControllerInput.get();
    const bool playerControls = input && input->CanControl;
    engine::Rigidbody* body = m_Rigidbody.get();
    // Written only under player control; other characters keep the gravity that Start switched on.
    if (playerControls && body)
        body->useGravity = !Fly;

    if (m_IsGrounded)
        HandleGroundedMovement(jump);
    else
        HandleAirborneMovement();

    // The ray follows the facing from before this frame's turn. A hit zeroes m_ForwardAmount,
    // while m_FlyAmount keeps the raw input for the flight speed.
    CanMoveForward = CanMove(self->forward());
    m_ForwardAmount = CanMoveForward ? move.z : 0.0f;
    m_FlyAmount = move.z;
    m_RunAmount = Mathf::Lerp(0.0f, 100.0f, m_ForwardAmount);
    m_TurnAmount = move.x;

    ApplyExtraTurnRotation(dt);
    SharpTurn();
    Leaning(move, dt);
    UpdateAnimator(dt);
    Flight(dt);
    DampRotation(dt);

    engine::GrounderFullBody* feet = m_GrounderIK.get();
    if (feet && playerControls)
        feet->setEnabled(!Fly);
    // At 2 per second the change between full weight on the ground and half weight in the air
    // takes 0.25 seconds.
    if (feet)
        feet->weight = Mathf::MoveTowards(feet->weight, m_IsGrounded ? 1.0f : 0.5f, kIkWeightRate * dt);

    // Runs after the jump and Flight because both change m_IsGrounded. The airborne case clears
    // only the Y freeze and so keeps the rotation freeze; the grounded case replaces the whole
    // set, so constraints added elsewhere are lost there.
    if (body) {
        if (!m_IsGrounded || Fly)
            body->constraints &= ~RigidbodyConstraints::FreezePositionY;
        else
            body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    }
}

void CharacterController::Start()
{
    m_Animator = GetComponent<engine::Animator>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_ControllerInput = GetComponent<ControllerInputManager>();
    m_GrounderIK = GetComponentInChildren<engine::GrounderFullBody>();
    m_Transform = &transform();

    if (engine::Rigidbody* body = m_Rigidbody.get()) {
        body->useGravity = true;
        body->constraints = RigidbodyConstraints::FreezeRotation;
    }
    // Jumps overwrite the live ground-ray values, so the configured ones are kept here for
    // HandleAirborneMovement to restore during the fall.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;

    // The rendering camera is the one on the camera manager's brain, reached through ICameraRig.
    ViewCamera();

    if (!m_Grounder)
        engine().debug.LogError("There is No Grounder Assign To this Object");
}

// Picks one velocity rule; the order of the tests decides. Airborne and jumping come first and win
// over flight, and the rules other than flight keep the body's vertical speed, so gravity and
// jumps carry on.
void CharacterController::OnAnimatorMove()
{
    engine::Rigidbody* body = m_Rigidbody.get();
    engine::Transform* self = m_Transform.get();
    if (!body || !self)
        return;
    const float dt = engine().time.deltaTime;
    const Vector3 forward = self->forward();
    const Vector3 right = self->right();
    const Vector3 current = body->velocity();

    // The test on dt also guards the root-motion case below, which divides by it.
    if (!m_IsGrounded || m_Jumping || dt <= 0.0f) {
        const Vector3 f = forward * m_AirMovementSpeed * m_ForwardAmount;
        body->setVelocity(Vector3(f.x, current.y, f.z));
    } else if (Fly) {
        // With cruise at 20 and boost at 60, input 0.5 gives 10 m/s and input 1 gives 60 m/s. The
        // full forward vector is used, so a pitched bird climbs or dives.
        const float speed = m_FlyAmount > kBoostThreshold ? m_FlyBoostMoveSpeed : m_FlyMoveSpeed;
        body->setVelocity(forward * (m_FlyAmount * speed) + right * (m_TurnAmount * speed));
    } else if (UseRootMotion) {
        const engine::Animator* animator = m_Animator.get();
        // Root motion is a distance per frame, hence the division: 0.05 m in a frame of 1/60 s is
        // 3 m/s. Without an animator the horizontal speed is zero.
        const Vector3 d = animator ? animator->deltaPosition() : Vector3(0.0f);
        body->setVelocity(Vector3(d.x * m_MoveSpeedMultiplier / dt, current.y, d.z * m_MoveSpeedMultiplier / dt));
    } else {
        const float speed = m_ForwardAmount < kRunThreshold
                                ? m_WalkMovementSpeed
                                : Mathf::Lerp(m_RunMovementSpeed.Min(), m_RunMovementSpeed.Max(),
                                              Mathf::Clamp01(m_RunAmount));
        const Vector3 horizontal =
            m_Strafing ? forward * (m_MoveSpeedMultiplier * m_ForwardAmount) +
                             right * (m_MoveSpeedMultiplier * m_TurnAmount)
                       : forward * (speed * m_ForwardAmount);
        body->setVelocity(Vector3(horizontal.x, current.y, horizontal.z));
    }
}

// --- steps of Move ---

void CharacterController::HandleGroundedMovement(bool jump)
{
    if (Fly)
        return;
    engine::Animator* animator = m_Animator.get();
    // Requested on every grounded call while "Dash" is clear; the animator ignores a fade into the
    // state it is already playing or fading into.
    if (!Dash && animator)
        animator->CrossFadeInFixedTime("Roll", kRollFadeSeconds);
    if (jump && m_IsGrounded) {
        // The probe's rays now start at the origin and reach nothing below it, so the ground just
        // left does not end the jump on the next call.
        m_GroundCheckDistance = 0.0f;
        m_GroundCheckDistanceOffset = 0.0f;
        if (engine::Rigidbody* body = m_Rigidbody.get()) {
            // The Y axis is frozen while grounded, so it must be freed for the take-off speed to
            // move the body.
            body->constraints &= ~RigidbodyConstraints::FreezePositionY;
            const Vector3 v = body->velocity();
            body->setVelocity(Vector3(v.x, m_JumpPower, v.z));
        }
        // Makes the rest of this Move treat the character as airborne; otherwise its last step
        // would freeze Y again.
        m_IsGrounded = false;
        if (animator)
            animator->applyRootMotion = false;
    }
}

void CharacterController::HandleAirborneMovement()
{
    if (m_IsGrounded || Fly)
        return;
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body)
        return;
    const engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    // Falls back to ordinary gravity without a physics world. With a multiplier of 2 the force
    // added below is (0, -9.81, 0); with 1 it is zero.
    const Vector3 g = physics ? physics->gravity() : Vector3(0.0f, -9.81f, 0.0f);
    // A continuous force: the extra gravity beyond the world's own, applied on every airborne call.
    body->AddForce(g * m_GravityMultiplier - g);
    // The full ray lengths return only once the body falls. While it rises, or stands at exactly
    // zero vertical speed, the short rays keep it from landing early.
    if (body->velocity().y < 0.0f) {
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
    } else {
        m_GroundCheckDistance = kAirGroundCheck;
        m_GroundCheckDistanceOffset = kAirGroundCheck;
    }
}

bool CharacterController::CanMove(const Vector3& direction) const
{
    const engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    if (!physics || ForwarCastDistance <= 0.0f)
        return true;  // a ray of no length hits nothing
    // The height lifts the ray off the character's origin. Triggers are ignored, so trigger
    // volumes do not block the way.
    const Vector3 origin = transform().position() + Vector3(0.0f, ForwarCastHeight, 0.0f);
    return !physics->Raycast(origin, direction, ForwarCastDistance, static_cast<std::uint32_t>(ForwardMask),
                             engine::QueryTriggerInteraction::Ignore);
}

void CharacterController::ApplyExtraTurnRotation(float dt)
{
    // FreezeRotation was read from the animator in the previous Move, since UpdateAnimator runs
    // after this step.
    if (Fly || !m_IsGrounded || FreezeRotation)
        return;
    engine::Transform& self = transform();
    // The exponential below makes the turn independent of frame rate. At rate 180 and 1/60 s it is
    // 1 - exp(-3), so about 95% of the remaining angle is covered in one frame.
    const float rate = Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    self.setRotation(
        Quat::Slerp(self.rotation(), Quat::LookRotation(m_MoveDirection), 1.0f - std::exp(-rate * dt)));
}

// Runs after the turn, so the angle is what remains of it. DeltaAngle takes the short way round:
// facing 170 and heading -170 gives 20, not -340.
void CharacterController::SharpTurn()
{
    if (Fly)
        return;
    const Vector3 forward = transform().forward();
    const float facing = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    const float heading = std::atan2(m_MoveDirection.x, m_MoveDirection.z) * Mathf::Rad2Deg;
    m_AngleDiff = Mathf::DeltaAngle(facing, heading);
}

void CharacterController::Leaning(const Vector3& localMove, float dt)
{
    // The tilt goes to the visual model's local rotation, so the character's own axes, used for
    // movement and rays, stay unaffected.
    engine::Animator* model = m_Character.get();
    if (!m_IsGrounded || !model)
        return;
    engine::Transform& body = model->transform();
    if (Fly)
        body.localRotation =
            Quat::Slerp(body.localRotation, Quat::Euler(0.0f, 0.0f, -localMove.x * m_LeanFlyAngle), kLevelRate * dt);
    const float k = Mathf::Clamp01(m_RunAmount);
    // This blend runs in flight too, on top of the one above. Sideways input 0.5 with a lean angle
    // of 10 aims at a roll of -5 degrees, away from positive x.
    body.localRotation = Quat::Slerp(
        body.localRotation, Quat::Euler(localMove.z * m_LeanAngle * k, 0.0f, -localMove.x * m_LeanAngle),
        kLevelRate * dt);
}

void CharacterController::UpdateAnimator(float dt)
{
    engine::Animator* animator = m_Animator.get();
    if (!animator)
        return;
    // These flags belong to the animator and are only copied here. Flight and OnAnimatorMove see
    // the new m_Jumping in the same frame; Interacting and Dash take effect in the next Move.
    m_Jumping = animator->GetBool("Jumping");
    Interacting = animator->GetBool("Interacting");
    Dash = animator->GetBool("Dash");
    animator->SetFloat("Walk", m_ForwardAmount, kDampTime, dt);
    animator->SetFloat("Turn", m_TurnAmount, kDampTime, dt);
    animator->SetFloat("FlyForward", m_FlyAmount, kDampTime, dt);
    // Forward input 0.8 writes 80, while 0.75 or less writes 3.
    animator->SetFloat("Run", m_ForwardAmount > kRunThreshold ? m_RunAmount : kIdleRunValue, m_RunDampThreshold, dt);
    animator->SetBool("OnGround", m_IsGrounded);
    animator->SetBool("CanMove", CanMoveForward);
    FreezeRotation = animator->GetBool("FreezeRotation");
    const engine::Rigidbody* body = m_Rigidbody.get();
    // Zero on the ground, so leftover vertical speed does not reach the jump parameters.
    const float rise = m_IsGrounded || !body ? 0.0f : body->velocity().y;
    animator->SetFloat("JumpHeight", rise, kDampTime, dt);
    animator->SetFloat("JumpForward", m_ForwardAmount, kDampTime, dt);
    animator->SetFloat("AngleDeltaRad", m_AngleDiff * kDegToRad);
    animator->SetBool("IsFlying", Fly);
}

void CharacterController::Flight(float dt)
{
    if (!Fly)
        return;
    // OnAnimatorMove reaches its flight rule only when grounded, so the flag is held true here. It
    // also sends the next Move to the grounded step, which returns at once in flight.
    m_IsGrounded = true;
    engine::Rigidbody* body = m_Rigidbody.get();
    if (m_Jumping && body)
        body->setVelocity(Vector3(0.0f));
    engine::Transform& self = transform();
    // Also taken when an obstacle ahead has zeroed the amount: the bird levels out, keeping its
    // heading, and its model's lean fades. Backward input is not zero and steers toward the view.
    if (m_ForwardAmount == 0.0f) {
        self.setRotation(Quat::Slerp(self.rotation(), HeadingOnly(self.rotation()), kLevelRate * dt));
        if (engine::Animator* model = m_Character.get()) {
            engine::Transform& visual = model->transform();
            visual.localRotation = Quat::Slerp(visual.localRotation, Quat::identity, kLevelRate * dt);
        }
    } else if (ViewCamera()) {
        const Quaternion view = Quat::LookRotation(ViewForward());
        self.setRotation(Quat::Slerp(self.rotation(), view, kLevelRate * dt));
    }
    FlyingGroundChecker(dt);
}

const engine::Camera* CharacterController::ViewCamera()
{
    // Asked for on each call, but the camera component is fetched only when the brain differs from
    // the cached one. Losing the brain clears both references. ViewForward reads this cache, so
    // Flight calls this first.
    engine::CameraBrain* brain = ICameraRig::GameplayBrain(engine(), m_CameraRig);
    if (brain != m_CamBrain.get()) {
        m_CamBrain = brain;
        m_Cam = brain ? brain->GetComponent<engine::Camera>() : nullptr;
    }
    return m_Cam.get();
}

Vector3 CharacterController::ViewForward() const
{
    if (const engine::CameraBrain* brain = m_CamBrain.get())
        return brain->AimRotation() * Vec3::forward;
    const engine::Camera* cam = m_Cam.get();
    return cam ? cam->transform().forward() : transform().forward();
}

void CharacterController::FlyingGroundChecker(float dt)
{
    const engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    if (!physics || m_FlyGroundCheckDistance <= 0.0f)
        return;
    engine::Transform& self = transform();
    FlyOffset = self.position();
    // Starting above the origin finds ground even when the bird has sunk slightly into it. With a
    // distance of 1.5 the ray starts 1.5 m above, is 3 m long and ends 1.5 m below.
    const Vector3 origin = FlyOffset + Vector3(0.0f, m_FlyGroundCheckDistance, 0.0f);
    if (physics->Raycast(origin, Vec3::down, 2.0f * m_FlyGroundCheckDistance, static_cast<std::uint32_t>(GroundMask),
                         engine::QueryTriggerInteraction::UseGlobal)) {
        // Moves the transform directly, apart from the velocity: at 60 frames per second about 8
        // mm per frame while the ray hits.
        FlyOffset.y += kFlyLiftSpeed * dt;
        self.setPosition(FlyOffset);
    }
}

void CharacterController::DampRotation(float dt)
{
    // Flight needs its pitch to climb and dive, so only Flight levels the bird there. On foot this
    // removes tilt left from flying or from a sloped movement vector.
    if (Fly)
        return;
    engine::Transform& self = transform();
    self.setRotation(Quat::Slerp(self.rotation(), HeadingOnly(self.rotation()), kLevelRate * dt));
}

// --- helpers ---

Quaternion CharacterController::HeadingOnly(const Quaternion& rotation)
{
    // Dropping x and z leaves a quaternion shorter than 1, which is scaled back below. A pure 60
    // degree pitch has x 0.5 and w 0.866; it ends as w 1, the identity.
    Quaternion heading = rotation;
    heading.x = 0.0f;
    heading.z = 0.0f;
    const float length = std::sqrt(heading.w * heading.w + heading.y * heading.y);
    if (length < 1e-6f)
        return Quat::identity;  // pitched or rolled by half a turn: no heading left to keep
    heading.w /= length;
    heading.y /= length;
    return heading;
}

void CharacterController::describe(engine::TypeBuilder<CharacterController>& type)
{
    // Registers the tunable fields and the two driver switches under fixed names. The strings are
    // separate from the members, so renaming a member does not change its registered name. The two
    // ground-ray distances listed here also change during jumps, so a value read in the air may
    // not be the configured one.
    type.field("m_Character", &CharacterController::m_Character)
        .field("UseRootMotion", &CharacterController::UseRootMotion)
        .field("m_WalkMovementSpeed", &CharacterController::m_WalkMovementSpeed)
        .field("m_RunMovementSpeed", &CharacterController::m_RunMovementSpeed)
        .field("m_MovingTurnSpeed", &CharacterController::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &CharacterController::m_StationaryTurnSpeed)
        .field("m_JumpPower", &CharacterController::m_JumpPower)
        .field("m_AirMovementSpeed", &CharacterController::m_AirMovementSpeed)
        .field("m_RunDampThreshold", &CharacterController::m_RunDampThreshold)
        .field("m_MoveSpeedMultiplier", &CharacterController::m_MoveSpeedMultiplier)
        .field("m_LeanAngle", &CharacterController::m_LeanAngle)
        .field("m_LeanFlyAngle", &CharacterController::m_LeanFlyAngle)
        .field("ForwardMask", &CharacterController::ForwardMask)
        .field("ForwarCastHeight", &CharacterController::ForwarCastHeight)
        .field("ForwarCastDistance", &CharacterController::ForwarCastDistance)
        .field("m_Grounder", &CharacterController::m_Grounder)
        .field("m_GravityMultiplier", &CharacterController::m_GravityMultiplier)
        .field("m_GroundCheckDistance", &CharacterController::m_GroundCheckDistance)
        .field("m_GroundCheckDistanceOffset", &CharacterController::m_GroundCheckDistanceOffset)
        .field("GroundMask", &CharacterController::GroundMask)
        .field("m_FlyGroundCheckDistance", &CharacterController::m_FlyGroundCheckDistance)
        .field("m_FlyMoveSpeed", &CharacterController::m_FlyMoveSpeed)
        .field("m_FlyBoostMoveSpeed", &CharacterController::m_FlyBoostMoveSpeed)
        .field("m_Strafing", &CharacterController::m_Strafing)
        .field("Fly", &CharacterController::Fly)
        .field("Driving", &CharacterController::Driving);
}

}  // namespace Kest
