#pragma once
// Switches a character's hand IK on or off for a scripted action: the hand effector targets and
// weights of a full-body rig, the hand posers' pose sources, and the bone follower on this object.
// With Manual false, enabling and disabling the component switch the IK on and off.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {
class FullBodyBipedIK;
class HandPoser;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class StateIK : public engine::Component {
public:
    bool Manual = true;          // false: enabling / disabling the component switches the IK
    bool IsPlayer = false;       // the rig is the player's: found under the game manager's Player when unset
    engine::Ref<engine::FullBodyBipedIK> Body;  // the rig whose hand effectors are driven
    bool EffectPostion = true;   // drive the effectors' position weights
    bool EffectRotation = false; // drive the effectors' rotation weights
    engine::Ref<engine::Transform> RightHand;   // hand targets
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::HandPoser> RightHandPoser;
    engine::Ref<engine::HandPoser> LeftHandPoser;
    engine::Ref<engine::Transform> RightHandPoseTransfrom;  // pose sources given to the posers while on
    engine::Ref<engine::Transform> LeftHandPoseTransForm;
    // The bone follower on this object (a component implementing IPositionLerp), found on first use.
    engine::Ref<engine::Component> m_lerp;
    engine::Vector3 DefaultPos{0.0f};                       // own world placement when woken
    engine::Quaternion DefaultRot = engine::Quat::identity;

    // Hand IK on (true, weight 1) or off (false, weight 0); targets stay assigned.
    void SetIk(bool status);
    // SetIk(false), then back to the placement the object woke with.
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<StateIK>& type);
};

}  // namespace Kest
