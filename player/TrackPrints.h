#pragma once
// Flat prints for the track particles a StepsManager leaves, one per step: on the object of the
// track system (its template, so the manager's copy carries it). Each frame it takes the particles
// the system was given, lays a print mesh flat where each one landed (its position and 3D rotation:
// the print's -z axis on the ground's normal, its toes along +y), and empties the system, so that
// prints show instead of the system's camera-facing squares. A print keeps Alpha until the last
// FadeTime seconds of the particle's lifetime and fades to nothing by its end.
//
// The prints are a pool of Pool objects made when this starts, under one root object
// ("Footprints") of this object's scene, which owns them; when every print is in use the oldest is
// laid again. Per frame nothing is allocated.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace engine

class TrackPrints : public engine::Component {
public:
    std::string Print = "Footprint.gltf";   // mesh of one print (see engine::MeshRenderer::mesh)
    engine::Vector3 PrintColor{1.0f};       // multiplies the mesh's own colour
    float PrintScale = 1.0f;                // size of a print against the mesh's own
    float Alpha = 0.55f;                    // 0..1: a fresh print's opacity
    float FadeTime = 2.0f;                  // seconds before the end of its lifetime a print starts to fade
    int Pool = 24;                          // prints on the ground at most; 1 to 256

    // Prints now showing (alpha above zero).
    int visibleCount() const;
    // The print laid `index` steps ago (0: the newest); null past the pool or before any step.
    const engine::MeshRenderer* printAt(int index) const;

    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<TrackPrints>& type);

private:
    struct Slot {
        engine::Ref<engine::MeshRenderer> renderer;
        float age = 0.0f;       // seconds of game time since its step
        float lifetime = 0.0f;  // seconds it shows in all; 0 while unused
    };

    void MakePool();
    void Lay(const engine::Particle& particle);
    void Fade(Slot& slot, float dt) const;

    engine::Ref<engine::ParticleSystem> tracks_;
    std::vector<Slot> slots_;
    std::vector<engine::Particle> taken_;  // sized once to the system's capacity
    int next_ = 0;                         // slot the next print goes to: the oldest
};
