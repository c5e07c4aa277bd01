/*
 * Turns a transform from the bird's motion, once per LateUpdate. The heading change gives yawRate,
 * WantedRoll and WantedPitch turn motion into clamped target angles, the two springs ease roll and
 * pitch toward them, and Apply writes the result. yawRate has to be updated before WantedRoll
 * reads it.
 */
#include "player/BirdBank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "player/CharacterController.h"

void BirdBank::Awake()
{
    if (!Controller)
        Controller = GetComponentInParent<Kest::CharacterController>();
    if (!Target)
        Target = transform().Find("Bank");
}

void BirdBank::LateUpdate()
{
    const float dt = engine().time.deltaTime;
    const Kest::CharacterController* bird = Controller.get();
    // A frame without elapsed time is skipped, since the yaw rate divides by dt.
    if (!bird || dt <= 0.0f)
        return;
    const engine::Vector3 forward = bird->transform().forward();
    const float heading = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    // DeltaAngle takes the short way round: from 179 to -179 degrees is a turn of 2, not -358. The
    // first frame has no earlier heading and counts as no turn.
    yawRate = haveHeading_ ? engine::Mathf::DeltaAngle(lastHeading_, heading) / dt : 0.0f;
    lastHeading_ = heading;
    haveHeading_ = true;

    roll = roll_.Step(WantedRoll(*bird), Smoothing, dt);
    pitch = pitch_.Step(WantedPitch(*bird), Smoothing, dt);
    Apply();
}

float BirdBank::WantedRoll(const Kest::CharacterController& bird) const
{
    if (!bird.Fly)
        return 0.0f;
    // The dead zone is subtracted rather than just tested, so roll grows from zero at its edge:
    // with a zone of 20, a rate of -50 counts as -30.
    const float turning = std::copysign(std::max(0.0f, std::fabs(yawRate) - YawRateDeadZone), yawRate);
    const float wanted = RollPerYawRate * turning + RollPerStrafe * bird.m_TurnAmount;
    return std::clamp(wanted, -MaxRoll, MaxRoll);
}

float BirdBank::WantedPitch(const Kest::CharacterController& bird) const
{
    const engine::Rigidbody* body = bird.m_Rigidbody.get();
    if (!bird.Fly || !body)
        return 0.0f;
    return std::clamp(PitchPerClimb * body->velocity().y, -MaxPitch, MaxPitch);
}

void BirdBank::Apply() const
{
    engine::Transform* target = Target.get();
    if (!target)
        return;
    // Euler z turns +x toward +y (the right wing up), Euler x tips the nose down: both negated.
    const engine::Quaternion turn = engine::Quat::Euler(-pitch, 0.0f, -roll);
    target->localRotation = turn;
    // Offsets the position so that the point at Pivot stays put while the rest turns about it.
    // Both local values are overwritten, so an offset set elsewhere on the target does not last.
    target->localPosition = Pivot - turn * Pivot;
}

void BirdBank::describe(engine::TypeBuilder<BirdBank>& type)
{
    type.field("Controller", &BirdBank::Controller)
        .field("Target", &BirdBank::Target)
        .field("Pivot", &BirdBank::Pivot)
        .field("RollPerYawRate", &BirdBank::RollPerYawRate)
        .field("YawRateDeadZone", &BirdBank::YawRateDeadZone, {0.0f, 360.0f})
        .field("RollPerStrafe", &BirdBank::RollPerStrafe)
        .field("MaxRoll", &BirdBank::MaxRoll, {0.0f, 90.0f})
        .field("PitchPerClimb", &BirdBank::PitchPerClimb)
        .field("MaxPitch", &BirdBank::MaxPitch, {0.0f, 90.0f})
        .field("Smoothing", &BirdBank::Smoothing, {0.0f, 5.0f});
}
