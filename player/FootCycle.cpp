/*
 * Turns the bird's horizontal travel into a stride phase and raises the two feet in turn from it.
 * Awake resolves the animator and feet and stores the feet's rest positions. Update then measures
 * speed from the animator's change of position, advances the phase only in a settled Locomotion
 * state, and hands each foot its lift through Place.
 */
#include "player/FootCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void FootCycle::Awake()
{
    if (!animator) {
        // The walk up starts at this object and skips animators without a controller, since Update
        // needs one that reports states.
        for (engine::Transform* at = &transform(); at && !animator; at = at->parent()) {
            engine::Animator* found = at->gameObject().GetComponent<engine::Animator>();
            if (found && !found->controller.empty())
                animator = found;
        }
    }
    if (!FootL)
        FootL = transform().Find("FootL");
    if (!FootR)
        FootR = transform().Find("FootR");
    if (const engine::Transform* left = FootL.get())
        restL_ = left->localPosition;
    if (const engine::Transform* right = FootR.get())
        restR_ = right->localPosition;
}

void FootCycle::Update()
{
    const float dt = engine().time.deltaTime;
    const engine::Animator* bird = animator.get();
    if (!bird || dt <= 0.0f)
        return;
    const engine::Vector3 at = bird->transform().position();
    // The first frame has no earlier position, so it counts as no movement rather than a jump from
    // the origin.
    engine::Vector3 moved = haveLast_ ? at - last_ : engine::Vector3(0.0f);
    moved.y = 0.0f;
    last_ = at;
    haveLast_ = true;
    speed = engine::Vec3::Magnitude(moved) / dt;

    const bool walking = bird->GetCurrentStateInfo().IsName("Locomotion") && !bird->IsInTransition() &&
                         speed >= MinSpeed;
    if (walking) {
        // At 2 m/s, a 0.02 s frame and a 0.8 m stride add 0.05, so a stride takes 20 frames. The
        // floor keeps the divisor above zero.
        phase += speed * dt / std::max(StrideLength, 0.05f);
        phase -= std::floor(phase);
    } else {
        phase = 0.0f;
    }
    const float wave = walking ? std::sin(kTwoPi * phase) : 0.0f;
    // Phase 0.25 gives wave 1 and lifts the left foot fully; 0.75 gives -1 and lifts the right.
    Place(FootL.get(), restL_, Lift * std::max(0.0f, wave));
    Place(FootR.get(), restR_, Lift * std::max(0.0f, -wave));
}

void FootCycle::Place(engine::Transform* foot, const engine::Vector3& rest, float lift) const
{
    if (foot)
        foot->localPosition = rest + engine::Vector3(0.0f, lift, 0.0f);
}

void FootCycle::describe(engine::TypeBuilder<FootCycle>& type)
{
    type.field("animator", &FootCycle::animator)
        .field("FootL", &FootCycle::FootL)
        .field("FootR", &FootCycle::FootR)
        .field("StrideLength", &FootCycle::StrideLength)
        .field("Lift", &FootCycle::Lift)
        .field("MinSpeed", &FootCycle::MinSpeed);
}
