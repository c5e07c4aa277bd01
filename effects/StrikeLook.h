#pragma once
// Shows that the game runs slowed for a strike (a prey or a crow with the bird in striking range):
// the picture loses its colour toward a desaturated table and darkens toward its edges, easing in
// as the game slows and out as it runs again, and a low sound marks the moment it slows.
//
// It reads the engine's time control, never the time scale itself, so a pause over the strike
// neither brings the look in nor takes it away: the target weight is the share of the way from
// speed 1 to FullAtScale that the slowest slow-motion hold asks for (0 when none holds one), and
// the weight follows it through a critically damped spring of Smoothing seconds of real time, so
// slow motion does not slow the easing. The weight is written every frame to the strike's own
// grading pass (its "_Contribution", Desaturation at full weight; its "_LUT" is LUT) and to the
// radial blur's vignette (Vignette at full weight). At weight 0 the grading pass has no
// contribution and the vignette is 0, so neither costs a pass.
//
// Runs in LateUpdate; allocates nothing per frame (the sound's one-shot is once a strike).

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Spring.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class ScreenMaterial;
template <class T>
class TypeBuilder;
}  // namespace engine

class RadialBlur;

class StrikeLook : public engine::Component {
public:
    // --- configuration ---
    engine::Ref<engine::ScreenMaterial> Grading;  // a "ColorGrading" pipeline pass of its own
    std::string LUT = "LutStrike.png";           // its table, under content/textures
    engine::Ref<RadialBlur> Blur;                 // optional: darkens the edges
    engine::Ref<engine::AudioSource> Audio;       // optional: plays StrikeClip as the game slows
    std::string StrikeClip = "StrikeLow";
    float FullAtScale = 0.3f;   // the slow-motion time scale at which the look is full
    float Desaturation = 0.8f;  // the grading's contribution at full weight, 0..1
    float Vignette = 0.55f;     // the vignette at full weight, 0..1
    float Smoothing = 0.15f;    // seconds of real time, time constant of the easing

    // --- state, written every frame ---
    float target = 0.0f;  // 0..1, what the time control asks for now
    float weight = 0.0f;  // 0..1, eased
    long strikes = 0;     // times the game slowed (sounds played)

    // The weight that a slow-motion time scale `scale` asks for, 0..1 (1 and above: 0).
    float TargetOf(float scale) const;

    void LateUpdate() override;

    static void describe(engine::TypeBuilder<StrikeLook>& type);

private:
    engine::Spring spring_;
};
