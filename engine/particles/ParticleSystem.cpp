/*
 * Simulates particles in a circular buffer where index 0, at head_, is the oldest and count_ marks
 * how many live. Update ages and compacts the live ones, then turns elapsed time into whole
 * emissions. Those and both Emit overloads meet in EmitAt, which builds each particle and gives it
 * to Push. Slot takes a remainder by the ring size, so it needs a ring that isn't empty.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleSystem::Play()
{
    playing_ = true;
}

void ParticleSystem::Stop()
{
    playing_ = false;
    // Drops the fraction still owed, so a later Play counts from zero.
    emitCarry_ = 0.0f;
}

void ParticleSystem::Clear()
{
    // Old particles stay in the ring's memory but can't be reached once count_ is 0. Emission goes
    // on if it was playing.
    head_ = 0;
    count_ = 0;
}

void ParticleSystem::Emit(int count)
{
    EmitAt(transform().position(), Vector3(0.0f), true, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count)
{
    EmitAt(params.position, params.rotation3D, params.applyShapeToPosition, count);
}

const Particle& ParticleSystem::GetParticle(int index) const
{
    return ring_[Slot(index)];
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const
{
    // A negative capacity makes n negative: the loop copies nothing and the result is 0.
    const int n = std::min(capacity, count_);
    for (int i = 0; i < n; ++i)
        out[i] = ring_[Slot(i)];
    return std::max(n, 0);
}

void ParticleSystem::Awake()
{
    rng_ = static_cast<std::uint32_t>(randomSeed) * 2654435761u + 1u;  // never 0, which would stick
    // The multiplier is odd, so exactly one 32-bit seed makes the sum above wrap to 0.
    if (rng_ == 0)
        rng_ = 1;
    EnsureCapacity();
    if (playOnAwake)
        Play();
}

void ParticleSystem::Update()
{
    EnsureCapacity();
    const float dt = engine().time.deltaTime;
    // Age every particle and close the gaps left by the dead ones, keeping age order.
    int kept = 0;
    // kept never passes i, so a survivor moves only into a place already read. If the second of
    // three dies, the third moves to index 1.
    for (int i = 0; i < count_; ++i) {
        Particle& particle = ring_[Slot(i)];
        particle.age += dt;
        if (particle.age >= particle.lifetime)
            continue;
        particle.position += particle.velocity * dt;
        if (kept != i)
            ring_[Slot(kept)] = particle;
        ++kept;
    }
    count_ = kept;
    if (count_ == 0)
        head_ = 0;

    if (!playing_ || rateOverTime <= 0.0f)
        return;
    // At rate 10 and dt 0.016 each frame adds 0.16; the seventh reaches 1.12, emits one particle
    // and keeps 0.12. Emission follows ageing, so new particles first move in the next Update.
    emitCarry_ += rateOverTime * dt;
    const int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    if (due > 0)
        Emit(due);
}

void ParticleSystem::EmitAt(const Vector3& position, const Vector3& rotation3D, bool applyShape, int count)
{
    EnsureCapacity();
    const int capacity = static_cast<int>(ring_.size());
    count = std::min(count, capacity);  // more than the ring holds would only replace each other
    const Vector3 forward = transform().forward();
    for (int i = 0; i < count; ++i) {
        Particle particle;
        particle.position = position;
        particle.rotation3D = rotation3D;
        particle.lifetime = startLifetime;
        Vector3 direction = forward;
        if (applyShape && shapeRadius > 0.0f) {
            // A uniform point in the sphere: uniform direction, radius by the cube root.
            const float z = NextUnit() * 2.0f - 1.0f;
            const float angle = NextUnit() * 2.0f * Mathf::PI;
            // The max keeps a rounding error from passing a negative number to sqrt.
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vector3(ring * std::cos(angle), z, ring * std::sin(angle));
            // Volume grows with the cube of the radius, so a plain draw would crowd the centre; a
            // draw of 0.125 lands at half the radius.
            particle.position += direction * (shapeRadius * std::cbrt(NextUnit()));
        }
        particle.velocity = direction * startSpeed;
        Push(particle);
    }
}

void ParticleSystem::Push(const Particle& particle)
{
    const int capacity = static_cast<int>(ring_.size());
    if (capacity == 0)
        return;
    if (count_ == capacity) {
        // In a full ring the oldest slot is also the one after the newest. With capacity 3 and
        // head_ 2, slot 2 is overwritten and head_ wraps to 0.
        ring_[static_cast<std::size_t>(head_)] = particle;  // replaces the oldest
        head_ = (head_ + 1) % capacity;
        return;
    }
    ring_[Slot(count_)] = particle;
    ++count_;
}

void ParticleSystem::EnsureCapacity()
{
    const int wanted = std::max(maxParticles, 0);
    if (static_cast<int>(ring_.size()) == wanted)
        return;
    std::vector<Particle> resized(static_cast<std::size_t>(wanted));
    const int kept = std::min(count_, wanted);
    // Keeps the tail of the age order: with 5 live and room for 3, indices 2, 3 and 4 go to slots
    // 0, 1 and 2.
    for (int i = 0; i < kept; ++i)
        resized[static_cast<std::size_t>(i)] = ring_[Slot(count_ - kept + i)];
    ring_ = std::move(resized);
    head_ = 0;
    count_ = kept;
}

std::size_t ParticleSystem::Slot(int index) const
{
    return static_cast<std::size_t>((head_ + index) % static_cast<int>(ring_.size()));
}

float ParticleSystem::NextUnit()
{
    // xorshift32: small, fast, and the same sequence on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type)
{
    type.field("maxParticles", &ParticleSystem::maxParticles, {0, 100000})  // the ring is allocated at this size
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("randomSeed", &ParticleSystem::randomSeed);
    type.operation("Play", &ParticleSystem::Play)
        .operation("Stop", &ParticleSystem::Stop)
        .operation("Clear", &ParticleSystem::Clear)
        .operation("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit));
}

}  // namespace engine
