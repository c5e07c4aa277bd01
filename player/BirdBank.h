#pragma once
// Banks the bird's model into its turns and tips it with its climbs and dives. It turns a
// transform of its own that sits between the model and its parts (the controller leans the model
// object itself, and the rigid body never rolls), about Pivot: in flight the roll follows the
// body's yaw rate beyond YawRateDeadZone (RollPerYawRate degrees of roll per degree a second, up to
// MaxRoll; the small corrections of straight flight stay level) and the
// sideways input (RollPerStrafe degrees at full strafe), the pitch follows the body's vertical
// speed (PitchPerClimb degrees per m/s, up to MaxPitch). Both move through a critically damped
// spring of Smoothing seconds, so the bird eases into a bank and out of it. Out of flight both
// ease back to level. With the default gains (0) the model is never turned.
//
// Reads the body once per frame after the bird has moved (LateUpdate), on game time: slow motion
// slows the bank with the bird. Allocates nothing.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Spring.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {
class CharacterController;
}

class BirdBank : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<Kest::CharacterController> Controller;  // the bird's; on wake, the nearest parent's
    engine::Ref<engine::Transform> Target;              // what is turned; on wake, the child "Bank"
    engine::Vector3 Pivot{0.0f, 0.66f, 0.0f};  // metres, in Target's parent: the point it turns about
    float RollPerYawRate = 0.0f;  // seconds: degrees of roll per degree a second of turn
    float YawRateDeadZone = 0.0f; // degrees a second of turn that bank nothing
    float RollPerStrafe = 0.0f;   // degrees of roll at full sideways input
    float MaxRoll = 40.0f;        // degrees
    float PitchPerClimb = 0.0f;   // degrees of nose-up per m/s of climb (nose-down in a dive)
    float MaxPitch = 15.0f;       // degrees
    float Smoothing = 0.06f;      // seconds, time constant of both springs

    // --- state, written every frame ---
    float yawRate = 0.0f;  // degrees per second the body turns, positive to its right
    float roll = 0.0f;     // degrees the model is banked, positive with the right wing down
    float pitch = 0.0f;    // degrees the model is tipped, positive nose up

    void Awake() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<BirdBank>& type);

private:
    // The roll and pitch this frame's motion asks for, degrees.
    float WantedRoll(const Kest::CharacterController& bird) const;
    float WantedPitch(const Kest::CharacterController& bird) const;
    void Apply() const;

    engine::Spring roll_;
    engine::Spring pitch_;
    float lastHeading_ = 0.0f;
    bool haveHeading_ = false;
};
