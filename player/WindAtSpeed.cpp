/*
 * Each frame turns the object's movement into a smoothed speed, then maps that speed to the volume
 * and pitch of the wind source. The speed is kept up to date even when there is no source to
 * drive.
 */
#include "player/WindAtSpeed.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec3.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void WindAtSpeed::Awake()
{
    if (!Wind)
        Wind = GetComponent<engine::AudioSource>();
}

void WindAtSpeed::Update()
{
    const float dt = engine().time.deltaTime;
    const engine::Vector3 at = transform().position();
    if (dt <= 0.0f)
        return;
    if (haveLast_) {
        const float measured = engine::Vec3::Magnitude(at - last_) / dt;
        // The exponential makes the smoothing independent of frame rate: at Smoothing 3 and 60
        // frames a second, about 4.9% of the gap closes per frame.
        speed += (measured - speed) * (1.0f - std::exp(-Smoothing * dt));
    }
    last_ = at;
    haveLast_ = true;

    engine::AudioSource* wind = Wind.get();
    if (!wind)
        return;
    const float span = std::max(FullSpeed - SilentSpeed, 0.1f);
    const float amount = std::clamp((speed - SilentSpeed) / span, 0.0f, 1.0f);
    // Squaring keeps slow flight quiet: with the defaults, 24.5 m/s gives amount 0.5, volume 0.175
    // and pitch 1.075.
    wind->volume = MaxVolume * amount * amount;
    wind->pitch = MinPitch + (MaxPitch - MinPitch) * amount;
    if (!wind->isPlaying() && !wind->clip.empty())
        wind->Play();
}

void WindAtSpeed::describe(engine::TypeBuilder<WindAtSpeed>& type)
{
    type.field("Wind", &WindAtSpeed::Wind)
        .field("SilentSpeed", &WindAtSpeed::SilentSpeed)
        .field("FullSpeed", &WindAtSpeed::FullSpeed)
        .field("MaxVolume", &WindAtSpeed::MaxVolume)
        .field("MinPitch", &WindAtSpeed::MinPitch)
        .field("MaxPitch", &WindAtSpeed::MaxPitch)
        .field("Smoothing", &WindAtSpeed::Smoothing);
}
