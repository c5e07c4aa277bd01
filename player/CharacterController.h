#pragma once
// Moves and animates one rigid-body character: the player's bird, or an animal an AI drives. It has
// no input of its own: a driver calls Move(move, jump) once per frame, which runs the ground probe,
// the jump or fall, the obstacle check, turning, leaning, the animator parameters, flight steering
// and body levelling. The animator then calls OnAnimatorMove once per evaluation, which turns the
// frame's state into the rigid body's velocity.
//
// Two modes: on the ground (Fly false) with gravity, jumps and falls, the height glued to the ground
// by the Grounder while grounded; in flight (Fly true) without gravity, turning toward the camera's
// view while forward input is given, at cruise or boost speed.
//
// Units: metres, seconds, degrees. Move and OnAnimatorMove use the frame time and allocate nothing.

#include <cstdint>

#include "core/MinMax.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Camera;
class CameraBrain;
class GrounderFullBody;
class Rigidbody;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class ControllerInputManager;
class Grounder;

class CharacterController : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<engine::Animator> m_Character;  // the visual model's animator; leaning tilts its object
    bool UseRootMotion = true;                  // on the ground, horizontal velocity from root motion
    float m_WalkMovementSpeed = 2.0f;           // m/s factor below the run threshold, without root motion
    MinMax m_RunMovementSpeed{2.0f, 5.0f};      // m/s range when running, without root motion
    float m_MovingTurnSpeed = 360.0f;           // per second: turn rate at full forward input
    float m_StationaryTurnSpeed = 180.0f;       // per second: turn rate at no forward input
    float m_JumpPower = 12.0f;                  // m/s: vertical take-off velocity of a jump
    float m_AirMovementSpeed = 5.0f;            // m/s factor of horizontal speed while airborne
    float m_RunDampThreshold = 0.5f;            // seconds: damping time of the "Run" parameter
    float m_MoveSpeedMultiplier = 1.0f;         // scale of root-motion and strafing velocity
    float m_LeanAngle = 10.0f;                  // degrees of model tilt on the ground per unit of input
    float m_LeanFlyAngle = 10.0f;               // degrees of extra model roll in flight per unit of input
    int ForwardMask = 0;                        // layer mask (bit 1 << layer) of what blocks the way
    float ForwarCastHeight = 0.0f;              // metres above the origin of the obstacle ray
    float ForwarCastDistance = 0.0f;            // metres: length of the obstacle ray
    engine::Ref<Grounder> m_Grounder;           // the ground probe; without it Move does nothing
    float m_GravityMultiplier = 2.0f;           // total gravity while airborne, in multiples of g
    float m_GroundCheckDistance = 0.2f;         // metres above the origin where ground rays start
    float m_GroundCheckDistanceOffset = 0.1f;   // metres below the origin that ground rays reach
    int GroundMask = 0;                         // layer mask of what counts as ground
    float m_FlyGroundCheckDistance = 0.0f;      // metres: half-length of the low-altitude ray in flight
    float m_FlyMoveSpeed = 20.0f;               // m/s: cruise flight speed
    float m_FlyBoostMoveSpeed = 60.0f;          // m/s: boost flight speed
    bool m_Strafing = false;                    // ground velocity without root motion gets a sideways part

    // --- drivers ---
    bool Fly = false;      // flight mode; toggled by the driver (the player's fly key)
    bool Driving = false;  // while true Move does nothing; nothing in the game sets it

    // --- state, cached at start or written by Move ---
    engine::Ref<engine::Transform> m_Transform;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Animator> m_Animator;                // own animator, whose parameters are written
    engine::Ref<ControllerInputManager> m_ControllerInput;   // own input; null for AI-driven characters
    engine::Ref<engine::GrounderFullBody> m_GrounderIK;      // foot IK among the children, may be null
    engine::Ref<engine::Camera> m_Cam;                       // the camera on the camera rig's brain, kept current
    bool m_IsGrounded = false;      // the probe's last answer; forced true while flying
    float m_ForwardAmount = 0.0f;   // own-frame forward input; zero while an obstacle blocks the way
    float m_TurnAmount = 0.0f;      // own-frame sideways input
    float m_FlyAmount = 0.0f;       // own-frame forward input, never zeroed by obstacles
    float m_RunAmount = 0.0f;       // 100 x clamp01(m_ForwardAmount)
    engine::Vector3 m_MoveDirection{0.0f, 0.0f, 1.0f};  // last world move, or own forward when it was zero
    float m_AngleDiff = 0.0f;       // degrees, signed heading difference from facing to movement
    float m_OrigGroundCheckDistance = 0.0f;        // configured ground-ray values, saved at start
    float m_OrigGroundCheckOffsetDistance = 0.0f;
    engine::Vector3 FlyOffset{0.0f};  // scratch position of the low-altitude push
    bool CanMoveForward = true;       // the obstacle ray found nothing
    // Copies of the animator bools of the same names, read in UpdateAnimator.
    bool m_Jumping = false;
    bool Interacting = false;
    bool Dash = false;
    bool FreezeRotation = false;

    // One frame of the character: `move` is a world-space movement vector (length up to 1 is
    // analogue input), `jump` a jump request.
    void Move(const engine::Vector3& move, bool jump);

    void Start() override;
    // The root-motion step: the frame's state becomes the rigid body's velocity.
    void OnAnimatorMove() override;

    static void describe(engine::TypeBuilder<CharacterController>& type);

private:
    engine::Ref<engine::Component> m_CameraRig;   // the component that implements ICameraRig
    engine::Ref<engine::CameraBrain> m_CamBrain;  // the brain m_Cam was taken from

    // The steps of Move, in the order Move runs them.
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    bool CanMove(const engine::Vector3& direction) const;
    void ApplyExtraTurnRotation(float dt);
    void SharpTurn();
    void Leaning(const engine::Vector3& localMove, float dt);
    void UpdateAnimator(float dt);
    void Flight(float dt);
    void FlyingGroundChecker(float dt);
    void DampRotation(float dt);

    // The Camera on the camera manager's brain (through Kest::ICameraRig), looked up again whenever
    // the brain changes or appears; null while there is none.
    const engine::Camera* ViewCamera();
    // The direction flight steers toward: where the rig's brain aims (the orbit's own view, which a
    // trailing camera shows a moment later), or the camera's forward without a brain.
    engine::Vector3 ViewForward() const;

    // The rotation with its pitch and roll removed (x and z quaternion parts zeroed), heading kept.
    static engine::Quaternion HeadingOnly(const engine::Quaternion& rotation);
};

}  // namespace Kest
