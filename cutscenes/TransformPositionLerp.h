#pragma once
// Makes its object follow a humanoid bone of a character while switched on (StartLerp, which the
// hand-IK state on the same object calls): the follow rate ramps from 0 to 1000 per second over the
// first second, so the object eases off from where it was and then sticks to the bone. Ticked on the
// game manager's per-frame list while the object is enabled.
//
// The bone is the named part below the character's animator (engine::HumanBones), looked up once
// per character; a character without that part gets one warning and the follower stays put.

#include "core/IUpdateOptimizer.h"
#include "engine/animation/HumanBones.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "player/IPositionLerp.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TransformPositionLerp : public engine::Component, public IUpdateOptimizer, public IPositionLerp {
public:
    bool IsPlayer = false;   // follow the bird's animator when m_Animator is empty
    bool MakeChild = false;  // ride under the followed character's object while following
    engine::Ref<engine::Animator> m_Animator;  // the followed character
    engine::HumanBodyBones BoneToFollow = engine::HumanBodyBones::RightHand;
    engine::Vector3 PositionOffset{0.0f};  // metres from the bone, in this object's rotated frame
    engine::Vector3 RotationOffset{0.0f};  // Euler degrees after the character's rotation
    bool LerpPosition = false;             // following is on
    float PositionLerpTimer = 0.0f;        // seconds since following started
    engine::Ref<engine::Transform> currentParent;  // the parent to return to
    float speed = 0.0f;                    // current follow rate, per second

    void StartLerp(bool status) override;

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<TransformPositionLerp>& type);

private:
    // The followed bone, looked up when the character changes; null when the model lacks it.
    engine::Transform* Bone();

    bool listed_ = false;
    bool madeChild_ = false;  // StartLerp(true) re-parented this object
    engine::Ref<engine::Animator> boneOwner_;  // the character bone_ was looked up on
    engine::HumanBodyBones boneLooked_ = engine::HumanBodyBones::Hips;
    engine::Ref<engine::Transform> bone_;
};

}  // namespace Kest
