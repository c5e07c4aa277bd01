/*
 * Eases an object onto a character's bone and then holds it there. StartLerp arms or stops the
 * motion and may re-parent the object, while OnEnable and OnDisable put it on and off the game
 * manager's tick list; TickUpdate moves it only when both are on. Timer and rate are shared state:
 * StartLerp zeroes them and TickUpdate builds them up again.
 */
#include "cutscenes/TransformPositionLerp.h"

#include <string>

#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Kest {

namespace {
constexpr float kFollowRampEnd = 100.0f;  // seconds after which the rate is left alone
constexpr float kFollowRate = 1000.0f;    // per second, reached after one second of following
}  // namespace

void TransformPositionLerp::StartLerp(bool status)
{
    // An animator assigned beforehand wins; the manager's player only fills an empty reference.
    if (IsPlayer && !m_Animator) {
        if (GameManager* manager = GameManager::Instance(engine()))
            m_Animator = manager->Player;
    }
    LerpPosition = status;
    if (MakeChild) {
        engine::Transform& self = transform();
        // madeChild_ keeps a repeated StartLerp(true) from saving the character itself as
        // currentParent, and a stop without a start from re-parenting anything.
        if (status && !madeChild_) {
            if (engine::Animator* character = m_Animator.get()) {
                // A follower at the scene root returns there (null currentParent) when it stops.
                currentParent = self.parent();
                self.SetParent(&character->transform(), true);
                madeChild_ = true;
            }
        } else if (!status && madeChild_) {
            self.SetParent(currentParent.get(), true);
            madeChild_ = false;
        }
    }
    // Runs on each call, so StartLerp(true) during a follow eases the object in afresh.
    speed = 0.0f;
    PositionLerpTimer = 0.0f;
}

void TransformPositionLerp::AddUpdate()
{
    if (listed_)
        return;
    if (GameManager* manager = GameManager::Instance(engine())) {
        manager->m_TickUpdate.Add(GameManager::TickOf(this));
        // Set only once a manager has taken the entry, so with no manager the next AddUpdate tries
        // again.
        listed_ = true;
    }
}

void TransformPositionLerp::RemoveUpdate()
{
    if (!listed_)
        return;
    listed_ = false;
    if (GameManager* manager = GameManager::Instance(engine()))
        manager->m_TickUpdate.Remove(GameManager::TickOf(this));
}

void TransformPositionLerp::TickUpdate()
{
    const engine::Animator* character = m_Animator.get();
    if (!character || !LerpPosition)
        return;
    const float dt = engine().time.deltaTime;
    PositionLerpTimer += dt;
    if (PositionLerpTimer < kFollowRampEnd)
        speed = kFollowRate * engine::Mathf::Clamp01(PositionLerpTimer);
    const engine::Transform* bone = Bone();
    if (!bone)
        return;
    engine::Transform& self = transform();
    const engine::Vector3 target = bone->position() + self.rotation() * PositionOffset;
    // With dt at 0.02 the first ticks give rates of 20, 40 and 60, hence fractions of 0.4, 0.8 and
    // a capped 1: on target from the third tick. Rotation is not eased, and target was computed
    // with the rotation held before this call.
    self.SetPositionAndRotation(engine::Vec3::Lerp(self.position(), target, engine::Mathf::Clamp01(dt * speed)),
                                character->transform().rotation() * engine::Quat::Euler(RotationOffset));
}

void TransformPositionLerp::OnEnable()
{
    AddUpdate();
}

void TransformPositionLerp::OnDisable()
{
    RemoveUpdate();
}

engine::Transform* TransformPositionLerp::Bone()
{
    engine::Animator* character = m_Animator.get();
    // A failed lookup is remembered too, which keeps the warning from repeating every tick. Needs
    // a live m_Animator, which TickUpdate checks first.
    if (boneOwner_.get() != character || boneLooked_ != BoneToFollow) {
        boneOwner_ = character;
        boneLooked_ = BoneToFollow;
        bone_ = engine::HumanBones::Find(*character, BoneToFollow);
        if (!bone_)
            engine().debug.LogWarning("TransformPositionLerp \"" + gameObject().name() + "\": \"" +
                                      character->gameObject().name() + "\" has no bone \"" +
                                      std::string(engine::HumanBones::Name(BoneToFollow)) + "\"; staying put");
    }
    return bone_.get();
}

void TransformPositionLerp::describe(engine::TypeBuilder<TransformPositionLerp>& type)
{
    type.field("IsPlayer", &TransformPositionLerp::IsPlayer)
        .field("MakeChild", &TransformPositionLerp::MakeChild)
        .field("m_Animator", &TransformPositionLerp::m_Animator)
        .field("BoneToFollow", &TransformPositionLerp::BoneToFollow)
        .field("PositionOffset", &TransformPositionLerp::PositionOffset)
        .field("RotationOffset", &TransformPositionLerp::RotationOffset)
        .field("currentParent", &TransformPositionLerp::currentParent);
    type.operation("StartLerp", &TransformPositionLerp::StartLerp);
}

}  // namespace Kest
