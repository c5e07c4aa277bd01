/*
 * Speed is worked out in Update from how far the object moved, and OnTriggerEnter uses the latest
 * value to decide whether a contact splashes and how loudly. Contacts that come before two
 * positions have been sampled see a speed of 0.
 */
#include "player/WaterSplashSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void WaterSplashSound::Awake()
{
    if (!Audio)
        Audio = GetComponent<engine::AudioSource>();
}

void WaterSplashSound::Update()
{
    const float dt = engine().time.deltaTime;
    const engine::Vector3 at = transform().position();
    if (dt <= 0.0f)
        return;
    // The first sample has nothing to compare with; without this test the distance from last_'s
    // initial origin would count as one frame's movement.
    if (haveLast_)
        speed = engine::Vec3::Magnitude(at - last_) / dt;
    last_ = at;
    haveLast_ = true;
}

void WaterSplashSound::OnTriggerEnter(engine::Collider& other)
{
    if ((WaterMask & (1 << other.gameObject().layer())) == 0 || speed < MinSpeed)
        return;
    ++splashes;
    // With FullSpeed 15, entering at 6 m/s plays at 0.4; 2 m/s gives 0.13, raised to the floor of
    // 0.2.
    if (engine::AudioSource* audio = Audio.get())
        audio->PlayOneShot(SplashClip, std::clamp(speed / std::max(FullSpeed, 0.1f), 0.2f, 1.0f));
}

void WaterSplashSound::describe(engine::TypeBuilder<WaterSplashSound>& type)
{
    type.field("Audio", &WaterSplashSound::Audio)
        .field("SplashClip", &WaterSplashSound::SplashClip)
        .field("WaterMask", &WaterSplashSound::WaterMask)
        .field("MinSpeed", &WaterSplashSound::MinSpeed)
        .field("FullSpeed", &WaterSplashSound::FullSpeed);
}
