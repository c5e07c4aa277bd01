#pragma once
// Poses the bird's wings from its animator and its vertical speed: folded along the body on the
// ground, flapping in flight (faster when hovering, faster and deeper when climbing), spread and
// still in a glide (at boost, and in a dive faster than DiveSpeed), half open with a slow flutter
// while jumping or falling. It turns the two wing objects' local rotations (each wing object sits
// at its shoulder, the left wing's span along -x, the right's along +x) and plays a wing-beat
// sound at the start of each downstroke. With a Body (the object holding the bird's parts, wings
// included), it also pitches the body forward in the air, so the bird flies level, and turns the
// wings (and the Head, so the bird looks ahead) back by the same pitch. Legs, when given, tuck
// back against the belly in flight and come down for the ground.
//
// A cutscene that moves the model on its own poses it through PoseAnimator (the model's animator,
// which the cutscene's track drives): while that one plays GlideState the bird glides whatever its
// own animator does (a cutscene takes the bird's state machine away).
// State only: the renderer draws the meshes where these transforms put them. Poses change
// smoothly; nothing here allocates.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class BirdWings : public engine::Component {
public:
    enum class Pose { Folded, Flapping, Gliding, Spread };

    // --- configuration ---
    engine::Ref<engine::Animator> animator;      // the bird's; on wake, the nearest parent animator with a controller
    engine::Ref<engine::Transform> WingL;        // on wake, the child "WingL" when unset
    engine::Ref<engine::Transform> WingR;        // on wake, the child "WingR" when unset
    engine::Ref<engine::Transform> Body;         // optional: holds the parts; pitched about BodyPivot
    engine::Ref<engine::Transform> Head;         // optional: kept looking ahead while the body leans
    engine::Ref<engine::Transform> LegL;         // optional: each at its hip, tucked back in flight
    engine::Ref<engine::Transform> LegR;
    engine::Ref<engine::Animator> PoseAnimator;  // optional: the model's animator a cutscene drives
    std::string GlideState = "Glide";            // its state in which the bird glides
    engine::Ref<engine::AudioSource> WingAudio;  // optional: plays WingBeatClip on each downstroke
    std::string WingBeatClip = "WingBeat";
    float CruiseBeatRate = 2.0f;     // beats per second at cruise
    float HoverBeatRate = 3.0f;      // beats per second with no forward input
    float ClimbBeatFactor = 1.6f;    // beat rate multiplier when climbing at ClimbSpeed or faster
    float ClimbStrokeFactor = 1.0f;  // stroke amplitude multiplier when climbing at ClimbSpeed or faster
    float ClimbSpeed = 4.0f;         // m/s upward
    float GlideAbove = 0.8f;         // "FlyForward" above this is the boost glide
    float DiveSpeed = 0.0f;          // m/s downward from which a flying bird glides; 0: never
    float FlapAmplitude = 45.0f;     // degrees up and down about the spread pose
    float FoldSweep = 80.0f;         // degrees the folded wing is swept back
    float FoldDroop = 20.0f;         // degrees the folded wing hangs down
    float FoldTwist = 75.0f;         // degrees the folded wing turns about its span, leading edge up
    float FoldSpan = 1.0f;           // share of the wing's span still reaching out when folded (the hand tucks under)
    float GlideDihedral = 6.0f;      // degrees the gliding wing is raised
    float PoseSharpness = 8.0f;      // 1/s: how fast the pose follows a change of state
    engine::Vector3 BodyPivot{0.0f, 0.66f, 0.0f};  // metres, in Body's parent: the point it pitches about
    float FlightPitch = 70.0f;       // degrees the body leans forward in flight (nose down)
    float FallPitch = 25.0f;         // degrees it leans forward jumping or falling
    float LegTuck = 32.0f;           // degrees the legs swing back in flight, beyond the body's lean

    // --- state, written every frame ---
    Pose pose = Pose::Folded;
    float lift = 0.0f;       // degrees, the wing tip raised above the shoulder (negative: lowered)
    float sweep = 0.0f;      // degrees, the wing tip swept back
    float twist = 0.0f;      // degrees the wing is turned about its span, leading edge up
    float pitch = 0.0f;      // degrees the body leans forward
    float beatRate = 0.0f;   // beats per second being played
    float phase = 0.0f;      // 0..1 through the current beat; 0.25 is the top of the upstroke
    float amplitude = 0.0f;  // degrees of flapping now, eased toward the pose's amplitude
    float climbRate = 0.0f;  // m/s, the bird's smoothed vertical speed
    float legSwing = 0.0f;   // degrees the legs are swung back
    long beats = 0;          // downstrokes since start

    void Awake() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<BirdWings>& type);

private:
    struct Target {
        float lift = 0.0f;
        float sweep = 0.0f;
        float twist = 0.0f;
        float pitch = 0.0f;
        float amplitude = 0.0f;
        float rate = 0.0f;
        float legs = 0.0f;
    };
    // True while PoseAnimator plays (or fades into) GlideState.
    bool PosedGliding() const;
    Pose ChoosePose(const engine::Animator& bird) const;
    Target TargetOf(Pose chosen, const engine::Animator& bird) const;
    void Advance(const Target& target, float dt);
    void Apply() const;

    float baseLift_ = 0.0f;
    float lastHeight_ = 0.0f;
    bool haveHeight_ = false;
};
