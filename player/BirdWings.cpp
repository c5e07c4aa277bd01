#include "player/BirdWings.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kUpstrokeTop = 0.25f;     // phase of the highest wing position: the downstroke starts
constexpr float kHalfOpenLift = 15.0f;    // degrees, jumping or falling
constexpr float kHalfOpenSweep = 25.0f;
constexpr float kFlutterAmplitude = 12.0f;
constexpr float kFlutterRate = 1.5f;
constexpr float kFlapBaseLift = 8.0f;     // degrees the flapping stroke is centred above level
constexpr float kClimbSmoothing = 4.0f;   // 1/s
constexpr float kAudibleAmplitude = 10.0f;  // degrees: weaker strokes make no sound
constexpr float kSpreadLegShare = 0.3f;     // of the tuck, jumping or falling: the feet reach for the ground
constexpr float kLegDrawnUp = 0.55f;        // of a leg's length drawn up into the belly when fully tucked
constexpr float kToesClosed = 0.7f;         // of the toes' reach closed in when fully tucked

// Closes the share 1 - e^(-sharpness * dt) of the gap: sharpness 4 over 0.25 s closes about 63
// percent. Two half steps land where one whole step does, so for a steady target the motion does
// not depend on the frame rate.
float Ease(float value, float target, float sharpness, float dt)
{
    return value + (target - value) * (1.0f - std::exp(-sharpness * dt));
}
}  // namespace

void BirdWings::Awake()
{
    // A reference that is already set wins. Otherwise the search climbs from this object through
    // its ancestors and takes the nearest animator that has a controller.
    if (!animator) {
        for (engine::Transform* at = &transform(); at && !animator; at = at->parent()) {
            engine::Animator* found = at->gameObject().GetComponent<engine::Animator>();
            if (found && !found->controller.empty())
                animator = found;
        }
    }
    if (!WingL)
        WingL = transform().Find("WingL");
    if (!WingR)
        WingR = transform().Find("WingR");
}

void BirdWings::LateUpdate()
{
    const float dt = engine().time.deltaTime;
    const engine::Animator* bird = animator.get();
    // The climb rate below divides by dt, so a frame without elapsed time must leave here.
    if (!bird || dt <= 0.0f)
        return;
    const float height = bird->transform().position().y;
    // The first frame has no earlier height to measure from, so the climb rate waits for the
    // second.
    if (haveHeight_)
        climbRate = Ease(climbRate, (height - lastHeight_) / dt, kClimbSmoothing, dt);
    lastHeight_ = height;
    haveHeight_ = true;

    pose = ChoosePose(*bird);
    Advance(TargetOf(pose, *bird), dt);
    Apply();
}

bool BirdWings::PosedGliding() const
{
    const engine::Animator* posed = PoseAnimator.get();
    if (!posed || posed->controller.empty())
        return false;
    const engine::AnimatorStateInfo state = posed->IsInTransition() ? posed->GetNextStateInfo() : posed->GetCurrentStateInfo();
    return state.IsName(GlideState);
}

BirdWings::Pose BirdWings::ChoosePose(const engine::Animator& bird) const
{
    if (PosedGliding())
        return Pose::Gliding;
    // During a cross-fade the state being entered decides; the easing does the blend.
    const engine::AnimatorStateInfo state = bird.IsInTransition() ? bird.GetNextStateInfo() : bird.GetCurrentStateInfo();
    if (state.IsName("Fly")) {
        const bool diving = DiveSpeed > 0.0f && climbRate < -DiveSpeed;
        return diving || bird.GetFloat("FlyForward") > GlideAbove ? Pose::Gliding : Pose::Flapping;
    }
    if (state.IsName("Jump") || state.IsName("Fall"))
        return Pose::Spread;
    return Pose::Folded;
}

BirdWings::Target BirdWings::TargetOf(Pose chosen, const engine::Animator& bird) const
{
    Target target;
    switch (chosen) {
    case Pose::Folded:
        target.lift = -FoldDroop;
        target.sweep = FoldSweep;
        target.twist = FoldTwist;
        break;
    case Pose::Flapping: {
        const float forward = std::clamp(bird.GetFloat("FlyForward") / 0.5f, 0.0f, 1.0f);
        const float climb = std::clamp(climbRate / std::max(ClimbSpeed, 0.1f), 0.0f, 1.0f);
        target.lift = kFlapBaseLift;
        target.amplitude = FlapAmplitude * (1.0f + (ClimbStrokeFactor - 1.0f) * climb);
        target.pitch = FlightPitch;
        target.rate = (HoverBeatRate + (CruiseBeatRate - HoverBeatRate) * forward) * (1.0f + (ClimbBeatFactor - 1.0f) * climb);
        target.legs = LegTuck;
        break;
    }
    case Pose::Gliding:
        target.lift = GlideDihedral;
        target.pitch = FlightPitch;
        target.legs = LegTuck;
        break;
    case Pose::Spread:
        target.lift = kHalfOpenLift;
        target.sweep = kHalfOpenSweep;
        target.amplitude = kFlutterAmplitude;
        target.rate = kFlutterRate;
        target.pitch = FallPitch;
        target.legs = LegTuck * kSpreadLegShare;
        break;
    }
    return target;
}

void BirdWings::Advance(const Target& target, float dt)
{
    baseLift_ = Ease(baseLift_, target.lift, PoseSharpness, dt);
    sweep = Ease(sweep, target.sweep, PoseSharpness, dt);
    twist = Ease(twist, target.twist, PoseSharpness, dt);
    pitch = Ease(pitch, target.pitch, PoseSharpness, dt);
    amplitude = Ease(amplitude, target.amplitude, PoseSharpness, dt);
    legSwing = Ease(legSwing, target.legs, PoseSharpness, dt);
    // The beat keeps its pace while the wings settle, so a stroke fades out instead of stopping.
    if (target.rate > 0.0f)
        beatRate = Ease(beatRate, target.rate, PoseSharpness, dt);
    const float before = phase;
    phase += beatRate * dt;
    phase -= std::floor(phase);
    const bool crossedTop = before < kUpstrokeTop ? (phase >= kUpstrokeTop || phase < before)
                                                  : (phase >= kUpstrokeTop && phase < before);
    if (crossedTop && amplitude > kAudibleAmplitude) {
        ++beats;
        if (engine::AudioSource* audio = WingAudio.get())
            audio->PlayOneShot(WingBeatClip, std::min(1.0f, amplitude / std::max(FlapAmplitude, 1.0f)));
    }
    lift = baseLift_ + amplitude * std::sin(kTwoPi * phase);
}

void BirdWings::Apply() const
{
    // A positive turn about x tips the body's top forward; the wings below it turn back by as much.
    engine::Quaternion level = engine::Quat::identity;
    if (engine::Transform* body = Body.get()) {
        const engine::Quaternion lean = engine::Quat::AngleAxis(pitch, engine::Vec3::right);
        body->localRotation = lean;
        body->localPosition = BodyPivot - lean * BodyPivot;
        level = engine::Quat::Inverse(lean);
    }
    // The left wing's span is -x: raising it turns it about -z, sweeping it back about -y. Both
    // wings twist the same way about x, their span axis: a negative turn raises the leading edge.
    const engine::Quaternion turn = engine::Quat::AngleAxis(-twist, engine::Vec3::right);
    // Folding draws the span in as well (along each wing's own x), by how far the wing is swept back.
    const float folded = FoldSweep > 0.0f ? std::clamp(sweep / FoldSweep, 0.0f, 1.0f) : 0.0f;
    const engine::Vector3 span(1.0f - (1.0f - FoldSpan) * folded, 1.0f, 1.0f);
    if (engine::Transform* left = WingL.get()) {
        left->localRotation = level * engine::Quat::AngleAxis(-sweep, engine::Vec3::up) *
                              engine::Quat::AngleAxis(-lift, engine::Vec3::forward) * turn;
        left->localScale = span;
    }
    if (engine::Transform* right = WingR.get()) {
        right->localRotation = level * engine::Quat::AngleAxis(sweep, engine::Vec3::up) *
                               engine::Quat::AngleAxis(lift, engine::Vec3::forward) * turn;
        right->localScale = span;
    }
    if (engine::Transform* head = Head.get())
        head->localRotation = level;
    // A positive turn about x swings a leg hanging down (-y) back toward the tail (-z); a tucked leg
    // is drawn up against the belly as well, its toes (along its z) closed into a fist.
    const engine::Quaternion legs = engine::Quat::AngleAxis(legSwing, engine::Vec3::right);
    const float drawn = LegTuck > 0.0f ? std::clamp(legSwing / LegTuck, 0.0f, 1.0f) : 0.0f;
    const engine::Vector3 length(1.0f, 1.0f - kLegDrawnUp * drawn, 1.0f - kToesClosed * drawn);
    for (engine::Transform* leg : {LegL.get(), LegR.get()}) {
        if (leg) {
            leg->localRotation = legs;
            leg->localScale = length;
        }
    }
}

void BirdWings::describe(engine::TypeBuilder<BirdWings>& type)
{
    type.field("animator", &BirdWings::animator)
        .field("WingL", &BirdWings::WingL)
        .field("WingR", &BirdWings::WingR)
        .field("Body", &BirdWings::Body)
        .field("Head", &BirdWings::Head)
        .field("LegL", &BirdWings::LegL)
        .field("LegR", &BirdWings::LegR)
        .field("PoseAnimator", &BirdWings::PoseAnimator)
        .field("GlideState", &BirdWings::GlideState)
        .field("WingAudio", &BirdWings::WingAudio)
        .field("WingBeatClip", &BirdWings::WingBeatClip)
        .field("CruiseBeatRate", &BirdWings::CruiseBeatRate)
        .field("HoverBeatRate", &BirdWings::HoverBeatRate)
        .field("ClimbBeatFactor", &BirdWings::ClimbBeatFactor)
        .field("ClimbStrokeFactor", &BirdWings::ClimbStrokeFactor)
        .field("ClimbSpeed", &BirdWings::ClimbSpeed)
        .field("GlideAbove", &BirdWings::GlideAbove)
        .field("DiveSpeed", &BirdWings::DiveSpeed)
        .field("FlapAmplitude", &BirdWings::FlapAmplitude)
        .field("FoldSweep", &BirdWings::FoldSweep)
        .field("FoldDroop", &BirdWings::FoldDroop)
        .field("FoldTwist", &BirdWings::FoldTwist)
        .field("FoldSpan", &BirdWings::FoldSpan, {0.1f, 1.0f})
        .field("GlideDihedral", &BirdWings::GlideDihedral)
        .field("PoseSharpness", &BirdWings::PoseSharpness)
        .field("BodyPivot", &BirdWings::BodyPivot)
        .field("FlightPitch", &BirdWings::FlightPitch)
        .field("FallPitch", &BirdWings::FallPitch)
        .field("LegTuck", &BirdWings::LegTuck);
}
