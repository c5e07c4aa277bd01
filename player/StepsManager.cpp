/*
 * Turns a foot contact into a track, dust or a splash, and a sound. EnterStep first applies a
 * shared lock-out, readies the particle systems through MakeCopy, then casts a ray from the foot:
 * ground is tried first, water only when no ground is hit. The surface found picks the particles
 * and the clip list, and the sound plays from the foot's own source. WaitForStep holds and
 * releases the lock-out.
 */
#include "player/StepsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "player/StepTrigger.h"

using engine::Quat;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kStepRayLength = 1.0f;  // metres below the foot that a surface is looked for
}

void StepsManager::EnterStep(StepTrigger& foot, float wait)
{
    // The lock belongs to the manager, not the foot: after a step with a wait of 0.2, a contact
    // 0.1 s later is dropped whichever foot makes it.
    if (waitrack)
        return;
    waitforNextStep = wait;
    StartRoutine(WaitForStep(wait));

    MakeCopy(Tracks, true);
    MakeCopy(Dust, true);
    MakeCopy(WaterSplash, false);

    if (!active || foot.hastrack)
        return;

    const engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    if (!physics)
        return;
    const engine::Transform& feet = foot.transform();
    const Vector3 from = feet.position();
    // The ray follows the manager's own down direction, so the foot's animation or tilt does not
    // swing it.
    const Vector3 down = -transform().up();
    const std::vector<std::string>* sounds = nullptr;
    engine::RaycastHit hit;
    if (physics->Raycast(from, down, kStepRayLength, static_cast<std::uint32_t>(GroundLayer),
                         engine::QueryTriggerInteraction::UseGlobal, hit)) {
        // Turns the foot's rotation so that its backward axis lies along the surface normal,
        // keeping the track aligned with the foot on slopes.
        const Quaternion surface = Quat::FromToRotation(-feet.forward(), hit.normal) * feet.rotation();
        // Only the height comes from the hit; x and z stay under the foot. The offset lifts the
        // mark off the surface.
        const Vector3 at(from.x, hit.point.y + trackOffset, from.z);
        if (engine::ParticleSystem* tracks = Tracks.get()) {
            engine::EmitParams params;
            params.position = at;
            params.rotation3D = Quat::ToEuler(surface);
            tracks->Emit(params, 1);
        }
        if (engine::ParticleSystem* dust = Dust.get()) {
            engine::Transform& placed = dust->transform();
            placed.SetPositionAndRotation(at, surface);
            // Multiplying on the right makes this a turn about the dust's own x axis, after it has
            // been aligned to the surface.
            placed.setRotation(placed.rotation() * Quat::AngleAxis(-90.0f, engine::Vec3::right));
            dust->Emit(DustParticles);
        }
        sounds = &clips;
    } else if (physics->Raycast(from, down, kStepRayLength, static_cast<std::uint32_t>(WaterMask),
                                engine::QueryTriggerInteraction::UseGlobal, hit)) {
        if (engine::ParticleSystem* splash = WaterSplash.get()) {
            splash->transform().setPosition(Vector3(from.x, hit.point.y + trackOffset, from.z));
            splash->Emit(DustParticles);
        }
        sounds = &WaterClips;
    } else {
        // Neither surface is within reach, so there is nothing to emit or play, though the
        // lock-out has already started.
        return;
    }

    engine::AudioSource* audio = foot.StepAudio.get();
    // An empty clip list gives a silent step; the particles above have still been emitted.
    if (audio && !sounds->empty()) {
        const int pick = engine().random.Range(0, static_cast<int>(sounds->size()));
        audio->clip = (*sounds)[static_cast<std::size_t>(pick)];
        audio->Play();
    }
}

engine::Routine StepsManager::WaitForStep(float seconds)
{
    waitrack = true;
    co_await engine::WaitForSeconds{seconds};
    waitrack = false;
}

void StepsManager::EnableSteps(bool value)
{
    active = value;
}

// Treats a system that is inactive in the hierarchy as a template: it is instantiated under this
// object and the reference is redirected to the copy. Once the reference holds an active system,
// later calls return at once, so steps do not pile up copies.
void StepsManager::MakeCopy(engine::Ref<engine::ParticleSystem>& system, bool rescale)
{
    engine::ParticleSystem* original = system.get();
    if (!original || original->gameObject().activeInHierarchy())
        return;
    const engine::Transform& source = original->transform();
    engine::GameObject* copy = engine().Instantiate(original->gameObject(), &transform());
    if (!copy)
        return;
    engine::Transform& placed = copy->transform();
    // The local placement is copied from the template, so it now applies relative to this object.
    placed.localPosition = source.localPosition;
    placed.localRotation = source.localRotation;
    if (rescale)
        placed.localScale = Scale;
    system = copy->GetComponent<engine::ParticleSystem>();
}

void StepsManager::describe(engine::TypeBuilder<StepsManager>& type)
{
    type.field("Tracks", &StepsManager::Tracks)
        .field("Dust", &StepsManager::Dust)
        .field("WaterSplash", &StepsManager::WaterSplash)
        .field("StepsVolume", &StepsManager::StepsVolume)
        .field("waitforNextStep", &StepsManager::waitforNextStep)
        .field("DustParticles", &StepsManager::DustParticles, {0, 1000})
        .field("GroundLayer", &StepsManager::GroundLayer)
        .field("WaterMask", &StepsManager::WaterMask)
        .field("Scale", &StepsManager::Scale)
        .field("clips", &StepsManager::clips)
        .field("WaterClips", &StepsManager::WaterClips)
        .field("trackOffset", &StepsManager::trackOffset)
        .field("active", &StepsManager::active);
    type.operation("EnableSteps", &StepsManager::EnableSteps);
}
