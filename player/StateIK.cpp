/*
 * Switches hand IK as one unit. SetIk looks up the bone follower and, for the player, the rig,
 * then passes the same on or off state to the follower, the hand effectors and the hand posers.
 * OnEnable and OnDisable call it only when Manual is false; Reset calls it and restores the
 * placement stored by Awake.
 */
#include "player/StateIK.h"

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "player/IPositionLerp.h"

namespace Kest {

namespace {

// Assigns the target in every case but writes only the weights whose flag is set; the other weight
// keeps its earlier value, also when switching off.
void Drive(engine::FullBodyBipedIK::Effector& effector, engine::Transform* target, float weight, bool position,
           bool rotation)
{
    effector.target = target;
    if (position)
        effector.positionWeight = weight;
    if (rotation)
        effector.rotationWeight = weight;
}

// Clears the pose source when switching off, so a disabled poser keeps no reference to it.
void Pose(engine::HandPoser* poser, engine::Transform* source, bool status)
{
    if (!poser)
        return;
    poser->poseRoot = status ? source : nullptr;
    poser->setEnabled(status);
}

}  // namespace

void StateIK::SetIk(bool status)
{
    if (!m_lerp) {
        for (const auto& component : gameObject().components()) {
            // The interface is not a Component, so each component is cross-cast to it and the
            // first match is kept for later calls.
            if (dynamic_cast<IPositionLerp*>(component.get())) {
                m_lerp = component.get();
                break;
            }
        }
    }
    // A configured Body wins. While none is found the search repeats on the next call, so a player
    // that appears later is still picked up.
    if (IsPlayer && !Body) {
        if (GameManager* manager = GameManager::Instance(engine())) {
            if (const engine::Animator* player = manager->Player.get())
                Body = player->gameObject().GetComponentInChildren<engine::FullBodyBipedIK>();
        }
    }
    const float weight = status ? 1.0f : 0.0f;
    if (auto* follower = dynamic_cast<IPositionLerp*>(m_lerp.get()))
        follower->StartLerp(status);

    engine::FullBodyBipedIK* rig = Body.get();
    // A hand without a target is skipped, which leaves that effector as it was.
    if (rig && LeftHand)
        Drive(rig->leftHandEffector, LeftHand.get(), weight, EffectPostion, EffectRotation);
    if (rig && RightHand)
        Drive(rig->rightHandEffector, RightHand.get(), weight, EffectPostion, EffectRotation);
    Pose(RightHandPoser.get(), RightHandPoseTransfrom.get(), status);
    Pose(LeftHandPoser.get(), LeftHandPoseTransForm.get(), status);
}

void StateIK::Reset()
{
    // The follower is stopped before the object is moved back, as it could otherwise pull the
    // object to the bone again.
    SetIk(false);
    transform().SetPositionAndRotation(DefaultPos, DefaultRot);
}

void StateIK::Awake()
{
    DefaultPos = transform().position();
    DefaultRot = transform().rotation();
}

void StateIK::OnEnable()
{
    if (!Manual)
        SetIk(true);
}

void StateIK::OnDisable()
{
    if (!Manual)
        SetIk(false);
}

void StateIK::describe(engine::TypeBuilder<StateIK>& type)
{
    type.field("Manual", &StateIK::Manual)
        .field("IsPlayer", &StateIK::IsPlayer)
        .field("Body", &StateIK::Body)
        .field("EffectPostion", &StateIK::EffectPostion)
        .field("EffectRotation", &StateIK::EffectRotation)
        .field("RightHand", &StateIK::RightHand)
        .field("LeftHand", &StateIK::LeftHand)
        .field("RightHandPoser", &StateIK::RightHandPoser)
        .field("LeftHandPoser", &StateIK::LeftHandPoser)
        .field("RightHandPoseTransfrom", &StateIK::RightHandPoseTransfrom)
        .field("LeftHandPoseTransForm", &StateIK::LeftHandPoseTransForm);
    type.operation("SetIk", &StateIK::SetIk).operation("Reset", &StateIK::Reset);
}

}  // namespace Kest
