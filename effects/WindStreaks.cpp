/*
 * Runs a fixed pool of streaks, each paired by index with a line renderer made in Awake. Every
 * frame LateUpdate ages the pool, spawns new streaks according to the body's speed and draws the
 * result. A lifetime of 0 marks a free slot, and Age, Spawn and Draw all rely on that mark.
 */
#include "effects/WindStreaks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kFadeShare = 0.25f;  // of a line's life spent fading in, and again fading out
constexpr int kMaxSpawnsPerFrame = 8;
}  // namespace

void WindStreaks::Awake()
{
    // Unsigned arithmetic wraps, so any seed is accepted; seed 0 starts the generator at 1.
    rng_ = static_cast<std::uint32_t>(RandomSeed) * 2654435761u + 1u;
    const int count = std::clamp(Count, 0, 256);
    streaks_.assign(static_cast<std::size_t>(count), Streak{});
    lines_.clear();
    lines_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::LineRenderer& line = gameObject().AddComponent<engine::LineRenderer>();
        line.useWorldSpace = true;
        line.positions.reserve(2);
        line.startWidth = Width;
        line.endWidth = 0.0f;
        line.startColor = Color;
        line.endColor = Color;
        line.startAlpha = Alpha;
        line.endAlpha = 0.0f;
        // Hidden until Draw gives the line a live streak.
        line.SetFloat("_Alpha", 0.0f);
        lines_.push_back(&line);
    }
}

void WindStreaks::LateUpdate()
{
    const float dt = engine().time.deltaTime;
    // While game time stands still nothing is redrawn, so the lines keep their last look.
    if (dt <= 0.0f)
        return;
    // Ageing comes first so that slots expiring now can be reused at once and new streaks start at
    // age 0.
    Age(dt);
    const engine::Rigidbody* body = Body.get();
    const engine::Transform* camera = Camera.get();
    if (body && camera && !streaks_.empty()) {
        const engine::Vector3 velocity = body->velocity();
        const float span = std::max(BoostSpeed - CruiseSpeed, 0.1f);
        const float fraction = std::clamp((engine::Vec3::Magnitude(velocity) - CruiseSpeed) / span, 0.0f, 1.0f);
        // Carries fractions of a line between frames. At 40 m/s the fraction is 0.5, so 25 lines a
        // second; with dt 0.016 that adds 0.4 a frame and the third frame spawns the first line.
        // At or below cruise the remainder is dropped.
        owed_ = fraction > 0.0f ? owed_ + Rate * fraction * dt : 0.0f;
        for (int spawns = 0; owed_ >= 1.0f && spawns < kMaxSpawnsPerFrame; ++spawns) {
            owed_ -= 1.0f;
            Spawn(*camera, velocity);
        }
        // Discards the backlog of a long frame: a full second at full rate owes 50, of which 8 are
        // spawned and at most 1 is carried over.
        owed_ = std::min(owed_, 1.0f);
    }
    Draw();
}

void WindStreaks::Spawn(const engine::Transform& camera, const engine::Vector3& velocity)
{
    // The oldest slot gives way when all are in use.
    Streak* slot = &streaks_[0];
    // Takes the first free slot, otherwise the streak furthest through its life. The division
    // never meets a zero lifetime, because a free slot, the first included, ends the loop before
    // it.
    for (Streak& streak : streaks_) {
        if (streak.lifetime <= 0.0f) {
            slot = &streak;
            break;
        }
        if (streak.age / streak.lifetime > slot->age / slot->lifetime)
            slot = &streak;
    }
    const float angle = kTwoPi * NextUnit();
    // The square root pushes places outward, where the ring has more room: a draw of 0.25 lands
    // halfway, at 5.75 m with the default radii.
    const float radius = InnerRadius + (OuterRadius - InnerRadius) * std::sqrt(NextUnit());
    const float ahead = NearAhead + (FarAhead - NearAhead) * NextUnit();
    const engine::Vector3 across = camera.right() * std::cos(angle) + camera.up() * std::sin(angle);
    slot->head = camera.position() + camera.forward() * ahead + across * radius;
    // The tail trails against the flight direction; at 60 m/s the line is 3.6 m long. Both ends
    // stay fixed for the streak's life, even if the bird turns.
    slot->tail = slot->head - velocity * StreakSeconds;
    slot->age = 0.0f;
    // The floor keeps a configured 0 from marking the new streak as free.
    slot->lifetime = std::max(Lifetime, 0.05f);
    ++spawned;
}

void WindStreaks::Age(float dt)
{
    for (Streak& streak : streaks_) {
        if (streak.lifetime <= 0.0f)
            continue;
        streak.age += dt;
        if (streak.age >= streak.lifetime)
            streak.lifetime = 0.0f;
    }
}

void WindStreaks::Draw()
{
    live = 0;
    for (std::size_t i = 0; i < streaks_.size() && i < lines_.size(); ++i) {
        engine::LineRenderer* line = lines_[i].get();
        if (!line)
            continue;
        const Streak& streak = streaks_[i];
        if (streak.lifetime <= 0.0f) {
            line->SetFloat("_Alpha", 0.0f);
            continue;
        }
        const float life = streak.age / streak.lifetime;
        // Rises over the first quarter of life, holds at 1 and falls over the last quarter: life
        // 0.125 gives 0.5, and 0.9 gives 0.4. A streak just spawned has fade 0, so it is not
        // counted in live until a later frame.
        const float fade = std::max(0.0f, std::min({1.0f, life / kFadeShare, (1.0f - life) / kFadeShare}));
        const engine::Vector3 points[2] = {streak.head, streak.tail};
        line->SetPositions(points, 2);
        line->SetFloat("_Alpha", fade);
        live += fade > 0.0f ? 1 : 0;
    }
}

float WindStreaks::NextUnit()
{
    rng_ = rng_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the largest result is
    // 16777215 / 16777216 and 1 is never reached.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void WindStreaks::describe(engine::TypeBuilder<WindStreaks>& type)
{
    type.field("Body", &WindStreaks::Body)
        .field("Camera", &WindStreaks::Camera)
        .field("Count", &WindStreaks::Count, {0, 256})
        .field("Rate", &WindStreaks::Rate, {0.0f, 1000.0f})
        .field("CruiseSpeed", &WindStreaks::CruiseSpeed)
        .field("BoostSpeed", &WindStreaks::BoostSpeed)
        .field("NearAhead", &WindStreaks::NearAhead)
        .field("FarAhead", &WindStreaks::FarAhead)
        .field("InnerRadius", &WindStreaks::InnerRadius)
        .field("OuterRadius", &WindStreaks::OuterRadius)
        .field("Lifetime", &WindStreaks::Lifetime, {0.05f, 10.0f})
        .field("StreakSeconds", &WindStreaks::StreakSeconds, {0.0f, 1.0f})
        .field("Width", &WindStreaks::Width, {0.0f, 1.0f})
        .field("Color", &WindStreaks::Color)
        .field("Alpha", &WindStreaks::Alpha, {0.0f, 1.0f})
        .field("RandomSeed", &WindStreaks::RandomSeed);
}
