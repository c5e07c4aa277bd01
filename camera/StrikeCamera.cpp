/*
 * Turns the current slow-motion holder into a framed shot of bird and prey. LateUpdate notices
 * when a holder appears or goes and calls Begin or End, which raise or drop the priority and swap
 * the brain's default blend. ComputeState then asks Wanted for the shot built around along_ and
 * eases toward it, with the time scale divided out. Begin has to come before the first framed
 * ComputeState, because it seeds along_, sideSign_ and the snap flag.
 */
#include "camera/StrikeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Vec3;
using engine::Vector3;

namespace {
constexpr float kMinLineSq = 1e-4f;  // closer than 1 cm counts as no direction
constexpr float kTurnLineSq = 0.16f;  // bird and prey this close across (0.4 m): the line stays as it was
constexpr float kDegrees = 57.2957795f;
}

void StrikeCamera::Awake()
{
    // Replaces whatever priority the camera was configured with, so it cannot compete before a
    // strike begins.
    m_Priority = kIdlePriority;
}

void StrikeCamera::LateUpdate()
{
    engine::Transform* framed = Holder();
    if (framed && !framing)
        Begin(*framed);
    else if (!framed && framing)
        End();
    else if (framed)
        prey = framed;  // the slowest holder may change hands
    // The saved blend goes back only once the brain has left this camera; restoring it inside End
    // would let the return start with the old blend instead of BlendOut.
    engine::CameraBrain* brain = Brain.get();
    if (restorePending_ && brain && brain->ActiveVirtualCamera() != this) {
        restorePending_ = false;
        if (brain->m_DefaultBlend == BlendOut)  // nobody set another since
            brain->m_DefaultBlend = savedBlend_;
    }
}

void StrikeCamera::ComputeState(float dt, bool snap, engine::CameraState& state)
{
    const float scale = engine().time.timeScale;
    // Game time back to real time: a dt of 0.005 s at scale 0.3 counts as about 0.0167 s. At scale
    // 0 the result is 0, so neither the line nor the position moves.
    const float real = scale > 0.0f ? dt / scale : 0.0f;
    const bool jump = snap || snapFraming_;
    Vector3 position;
    Vector3 look;
    if (!framing || !Wanted(jump ? -1.0f : TurnRate * real, position, look))
        return;
    if (jump || Smoothing <= 0.0f) {
        state.position = position;
        look_ = look;
        snapFraming_ = false;
    } else if (real > 0.0f) {
        // Exponential easing that does not depend on the frame rate: with Smoothing 0.2, a 1/60 s
        // step covers about 8 percent of the remaining way, and 0.2 s covers about 63 percent.
        const float share = 1.0f - std::exp(-real / Smoothing);
        state.position += (position - state.position) * share;
        look_ += (look - look_) * share;
    }
    if (Vec3::SqrMagnitude(look_ - state.position) > kMinLineSq)
        state.rotation = engine::Quat::LookRotation(look_ - state.position, Vec3::up);
    // With no live steering camera the aim falls back to the shot's own view.
    const engine::CameraState* steering = Steering();
    state.aim = steering ? steering->aim : state.rotation;
}

engine::Transform* StrikeCamera::Holder() const
{
    // The holder need not be a component; the cast then gives null, which counts as no strike.
    auto* holder = dynamic_cast<engine::Component*>(engine().timeControl.SlowMotionHolder());
    if (!holder || !holder->gameObject().activeInHierarchy())
        return nullptr;
    return &holder->transform();
}

void StrikeCamera::Begin(engine::Transform& framed)
{
    framing = true;
    prey = &framed;
    snapFraming_ = true;
    m_Priority = Priority;
    sideSign_ = 1.0f;
    engine::CameraBrain* brain = Brain.get();
    const engine::Transform* bird = m_Follow.get();
    if (brain && bird) {
        Vector3 view = brain->Output().rotation * Vec3::forward;
        view.y = 0.0f;
        // Seeds the line from the current view for a prey nearly above or below the bird; a view
        // straight up or down has no level part, so world forward stands in.
        along_ = Vec3::SqrMagnitude(view) > kMinLineSq ? Vec3::Normalized(view) : Vec3::forward;
        Vector3 line = framed.position() - bird->position();
        line.y = 0.0f;
        if (Vec3::SqrMagnitude(line) > kTurnLineSq)
            along_ = Vec3::Normalized(line);
        const Vector3 right = Vec3::Cross(Vec3::up, along_);
        sideSign_ = Vec3::Dot(brain->Output().position - bird->position(), right) < 0.0f ? -1.0f : 1.0f;
    }
    if (brain) {
        // A strike that begins before the last restore finds BlendOut still set as the default, so
        // the blend saved earlier is kept rather than overwritten with it.
        if (!restorePending_)
            savedBlend_ = brain->m_DefaultBlend;
        restorePending_ = false;
        brain->m_DefaultBlend = BlendIn;
    }
}

void StrikeCamera::End()
{
    framing = false;
    prey = nullptr;
    m_Priority = kIdlePriority;
    if (engine::CameraBrain* brain = Brain.get()) {
        brain->m_DefaultBlend = BlendOut;
        restorePending_ = true;
    }
}

bool StrikeCamera::Wanted(float maxTurn, Vector3& position, Vector3& look)
{
    const engine::Transform* bird = m_Follow.get();
    const engine::Transform* framed = prey.get();
    if (!bird || !framed)
        return false;
    const Vector3 b = bird->position() + Vec3::up * BirdHeight;
    const Vector3 q = framed->position() + Vec3::up * PreyHeight;
    Vector3 line = q - b;
    line.y = 0.0f;
    if (Vec3::SqrMagnitude(line) > kTurnLineSq)
        TurnLine(Vec3::Normalized(line), maxTurn);
    const Vector3 side = Vec3::Cross(Vec3::up, along_) * sideSign_;
    const Vector3 middle = (b + q) * 0.5f;
    // With the default distances, a bird at the origin, a prey at (0, 0, 4) and sideSign_ 1,
    // middle is (0, 0.4, 2) and the camera stands at (3.2, 1.6, 0).
    position = middle - along_ * Back + side * Side;
    position.y = std::min(b.y, q.y) + Height;  // a prey over the bird shows against what is behind
    Vector3 right = Vec3::Cross(Vec3::up, middle - position);
    right.y = 0.0f;
    look = middle + (Vec3::SqrMagnitude(right) > kMinLineSq ? Vec3::Normalized(right) * Shift : Vector3(0.0f));
    return true;
}

void StrikeCamera::TurnLine(const Vector3& toward, float maxTurn)
{
    // Signed degrees about the up axis from along_ to `toward` (both level).
    const float turn = std::atan2(along_.z * toward.x - along_.x * toward.z, Vec3::Dot(along_, toward)) * kDegrees;
    if (maxTurn < 0.0f || std::abs(turn) <= maxTurn) {
        along_ = toward;
        return;
    }
    // A prey 40 degrees off with maxTurn 1.5 turns the line by 1.5 degrees this update;
    // normalizing keeps rounding from building up in along_.
    along_ = Vec3::Normalized(engine::Quat::AngleAxis(turn > 0.0f ? maxTurn : -maxTurn, Vec3::up) * along_);
}

const engine::CameraState* StrikeCamera::Steering() const
{
    const engine::VirtualCameraBase* best = nullptr;
    for (const auto& camera : SteerBy) {
        const engine::VirtualCameraBase* c = camera.get();
        // The strict comparison lets the camera listed first win a tie in priority.
        if (c && c->IsLive() && (!best || c->m_Priority > best->m_Priority))
            best = c;
    }
    return best ? &best->State() : nullptr;
}

void StrikeCamera::describe(engine::TypeBuilder<StrikeCamera>& type)
{
    DescribeShared(type);
    type.field("SteerBy", &StrikeCamera::SteerBy)
        .field("Brain", &StrikeCamera::Brain)
        .field("Priority", &StrikeCamera::Priority)
        .field("BlendIn", &StrikeCamera::BlendIn)
        .field("BlendOut", &StrikeCamera::BlendOut)
        .field("Back", &StrikeCamera::Back, {0.0f, 20.0f})
        .field("Side", &StrikeCamera::Side, {-20.0f, 20.0f})
        .field("Height", &StrikeCamera::Height, {-5.0f, 20.0f})
        .field("BirdHeight", &StrikeCamera::BirdHeight)
        .field("PreyHeight", &StrikeCamera::PreyHeight)
        .field("Shift", &StrikeCamera::Shift, {-5.0f, 5.0f})
        .field("Smoothing", &StrikeCamera::Smoothing, {0.0f, 5.0f})
        .field("TurnRate", &StrikeCamera::TurnRate, {0.0f, 3600.0f})
        .field("framing", &StrikeCamera::framing);
}
