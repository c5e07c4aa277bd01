/*
 * Replaces short-lived track particles with meshes from a fixed ring of slots. Start finds the
 * particle system and builds the pool; each LateUpdate then ages the prints, lays one per particle
 * taken and clears the system. Lay writes at next_ and advances it, so that index always marks the
 * slot written longest ago, and printAt counts back from it.
 */
#include "player/TrackPrints.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
constexpr int kMostPrints = 256;
}

int TrackPrints::visibleCount() const
{
    int count = 0;
    for (const Slot& slot : slots_) {
        const engine::MeshRenderer* renderer = slot.renderer.get();
        if (renderer && renderer->enabled() && renderer->colorAlpha > 0.0f)
            ++count;
    }
    return count;
}

const engine::MeshRenderer* TrackPrints::printAt(int index) const
{
    const int pool = static_cast<int>(slots_.size());
    if (index < 0 || index >= pool)
        return nullptr;
    // Adding pool before the second % keeps the index non-negative: with next_ 0, index 0 and pool
    // 24, -1 % 24 is -1, which becomes 23, the last slot written.
    const Slot& slot = slots_[static_cast<std::size_t>(((next_ - 1 - index) % pool + pool) % pool)];
    // A lifetime stays set after its print has faded, so a faded print is still returned; only
    // never-used slots give null.
    return slot.lifetime > 0.0f ? slot.renderer.get() : nullptr;
}

void TrackPrints::Start()
{
    tracks_ = GetComponent<engine::ParticleSystem>();
    if (!tracks_) {
        engine().debug.LogWarning("TrackPrints on " + gameObject().name() + ": no ParticleSystem to take tracks from");
        return;
    }
    taken_.resize(static_cast<std::size_t>(std::max(tracks_->maxParticles, 1)));
    MakePool();
}

void TrackPrints::LateUpdate()
{
    engine::ParticleSystem* tracks = tracks_.get();
    if (!tracks || slots_.empty())
        return;
    const float dt = engine().time.deltaTime;
    // Fading comes before laying because new prints take over their particle's age; the other
    // order would add this frame's dt to them as well.
    for (Slot& slot : slots_)
        Fade(slot, dt);
    const int count = tracks->GetParticles(taken_.data(), static_cast<int>(taken_.size()));
    for (int i = 0; i < count; ++i)
        Lay(taken_[static_cast<std::size_t>(i)]);
    // Without this the same particles would be taken again next frame and fill the pool with
    // duplicates.
    tracks->Clear();
}

void TrackPrints::MakePool()
{
    // Clamped here too, since at least one slot is needed for the modulo in Lay.
    const int pool = std::clamp(Pool, 1, kMostPrints);
    engine::GameObject& root = engine().CreateGameObject("Footprints", &gameObject().scene());
    slots_.resize(static_cast<std::size_t>(pool));
    for (Slot& slot : slots_) {
        engine::GameObject& print = engine().CreateGameObject("Print", &gameObject().scene());
        print.transform().SetParent(&root.transform(), false);
        print.transform().localScale = engine::Vector3(PrintScale);
        engine::MeshRenderer& renderer = print.AddComponent<engine::MeshRenderer>();
        renderer.mesh = Print;
        renderer.color = PrintColor;
        renderer.colorAlpha = 0.0f;
        renderer.castShadows = false;
        renderer.setEnabled(false);
        slot.renderer = renderer;
    }
}

void TrackPrints::Lay(const engine::Particle& particle)
{
    Slot& slot = slots_[static_cast<std::size_t>(next_)];
    next_ = (next_ + 1) % static_cast<int>(slots_.size());
    engine::MeshRenderer* renderer = slot.renderer.get();
    if (!renderer)
        return;
    renderer->transform().SetPositionAndRotation(particle.position, engine::Quat::Euler(particle.rotation3D));
    slot.age = particle.age;
    slot.lifetime = std::max(particle.lifetime, 1e-3f);
    renderer->setEnabled(true);
    // A zero step sets the opacity without ageing the print. It must follow setEnabled(true),
    // because Fade ignores disabled renderers.
    Fade(slot, 0.0f);
}

void TrackPrints::Fade(Slot& slot, float dt) const
{
    engine::MeshRenderer* renderer = slot.renderer.get();
    if (!renderer || !renderer->enabled())
        return;
    slot.age += dt;
    const float left = slot.lifetime - slot.age;  // seconds
    if (left <= 0.0f) {
        renderer->colorAlpha = 0.0f;
        renderer->setEnabled(false);
        return;
    }
    // With Alpha 0.55 and FadeTime 2, one second left gives 0.55 * 0.5 = 0.275. The floor on
    // FadeTime avoids dividing by zero, making a zero fade an almost instant cut.
    renderer->colorAlpha = Alpha * std::clamp(left / std::max(FadeTime, 1e-3f), 0.0f, 1.0f);
}

void TrackPrints::describe(engine::TypeBuilder<TrackPrints>& type)
{
    type.field("Print", &TrackPrints::Print)
        .field("PrintColor", &TrackPrints::PrintColor)
        .field("PrintScale", &TrackPrints::PrintScale, {0.01f, 100.0f})
        .field("Alpha", &TrackPrints::Alpha, {0.0f, 1.0f})
        .field("FadeTime", &TrackPrints::FadeTime, {0.0f, 60.0f})
        .field("Pool", &TrackPrints::Pool, {1, kMostPrints});
}
