#pragma once
// State of a particle effect: a bounded ring of live particles that the renderer draws. While
// playing, the system emits rateOverTime particles per second at its own position; Emit adds
// bursts. Particles live in world space, age by the frame's game time and die after their
// lifetime. When the ring is full a new particle replaces the oldest one. The ring is sized to
// maxParticles once (and again only if maxParticles changes): emitting and updating allocate nothing.
//
// The shape spread (shapeRadius) is drawn from the system's own generator, seeded by randomSeed,
// so effects are repeatable and never disturb the engine's random source.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

struct Particle {
    Vector3 position{0.0f};    // world, metres
    Vector3 velocity{0.0f};    // world, metres per second
    Vector3 rotation3D{0.0f};  // Euler degrees (z, x, y order)
    float age = 0.0f;          // seconds since emission
    float lifetime = 0.0f;     // seconds it lives in total
};

// Overrides for one Emit call.
struct EmitParams {
    Vector3 position{0.0f};              // world point the particles start at
    Vector3 rotation3D{0.0f};            // their Euler rotation, degrees
    bool applyShapeToPosition = false;   // also spread them by the system's shape around `position`
};

class ParticleSystem : public Component {
public:
    int maxParticles = 1000;      // ring capacity; scene files may set 0 to 100000
    float startLifetime = 5.0f;   // seconds
    float startSpeed = 0.0f;      // metres per second, outward from the shape (along forward without one)
    float rateOverTime = 10.0f;   // particles per second while playing
    float shapeRadius = 0.0f;     // metres; emission points spread through a sphere of this radius
    bool playOnAwake = true;
    int randomSeed = 1;

    // Starts continuous emission; Stop ends it (live particles run out their lifetime); Clear
    // removes every live particle.
    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }

    // `count` particles at the system's position, spread by its shape, rotation zero.
    void Emit(int count);
    // `count` particles at params.position with params.rotation3D.
    void Emit(const EmitParams& params, int count);

    int particleCount() const { return count_; }
    // Live particle by age order: 0 is the oldest. index must be in [0, particleCount()).
    const Particle& GetParticle(int index) const;
    // Copies up to `capacity` live particles, oldest first, into the caller's buffer; returns how many.
    int GetParticles(Particle* out, int capacity) const;

    void Awake() override;
    void Update() override;

    ParticleSystem() { MarkKind(kKindParticleSystem); }
    static void describe(TypeBuilder<ParticleSystem>& type);

private:
    void EmitAt(const Vector3& position, const Vector3& rotation3D, bool applyShape, int count);
    void Push(const Particle& particle);
    // Resizes the ring when maxParticles changed, keeping the newest particles.
    void EnsureCapacity();
    std::size_t Slot(int index) const;
    float NextUnit();  // [0, 1) from the system's own generator

    std::vector<Particle> ring_;
    int head_ = 0;   // slot of the oldest live particle
    int count_ = 0;
    float emitCarry_ = 0.0f;  // fraction of a particle owed by continuous emission
    std::uint32_t rng_ = 1;
    bool playing_ = false;
};

template <>
struct ComponentKindOf<ParticleSystem> {
    static constexpr std::uint32_t bit = kKindParticleSystem;
};

}  // namespace engine
