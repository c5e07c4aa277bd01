#pragma once
// The footsteps of one character, on a parent of its feet. A StepTrigger's contact becomes a step
// unless a lock-out period is running (shared by all feet); a step finds the surface under the foot,
// leaves a track decal and a dust burst on ground, a splash on water, and plays a random sound of
// the surface's list on the foot's audio source.
//
// The effect systems are configured as templates (inactive scene objects); the first step replaces
// each by a copy made a child of this manager, which later steps reuse.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace engine

class StepTrigger;

class StepsManager : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> Tracks;       // track decals, one particle per step
    engine::Ref<engine::ParticleSystem> Dust;         // dust burst on ground
    engine::Ref<engine::ParticleSystem> WaterSplash;  // splash burst on water
    float StepsVolume = 0.2f;       // volume given to every foot's audio source
    float waitforNextStep = 0.2f;   // seconds: the last lock-out period used
    int DustParticles = 30;         // particles per dust or splash burst; scene files may set 0 to 1000
    int GroundLayer = 0;            // layer mask (bit 1 << layer) of surfaces that take tracks and dust
    int WaterMask = 0;              // layer mask of surfaces that splash
    engine::Vector3 Scale{1.0f};    // local scale of the track and dust copies
    std::vector<std::string> clips;       // ground footstep sounds (sound asset names)
    std::vector<std::string> WaterClips;  // water footstep sounds
    float trackOffset = 0.0085f;    // metres above the hit point of tracks, dust and splash
    bool waitrack = false;          // a lock-out period is running; steps are ignored
    bool active = true;             // steps produce effects and sounds

    // One contact of `foot`: starts a lock-out of `wait` seconds, then (unless switched off or the
    // foot already stepped) the effects and the sound of the surface under the foot.
    void EnterStep(StepTrigger& foot, float wait);
    // The lock-out routine: waitrack is true for `seconds` of game time.
    engine::Routine WaitForStep(float seconds);
    // Switches the effects and sounds of later steps on or off; scene and animation events call it.
    void EnableSteps(bool value);

    static void describe(engine::TypeBuilder<StepsManager>& type);

private:
    // Replaces a template reference by a copy under this manager (keeping its local placement).
    void MakeCopy(engine::Ref<engine::ParticleSystem>& system, bool rescale);
};
