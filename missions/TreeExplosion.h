#pragma once
// Blasts the terrain's trees around the prop: every tree closer than BlastRange is replaced by a
// falling copy of DeadReplace pushed away by an explosion; the others stay, in their order. The
// "Fire1" button (or a scene event calling Explode) sets it off.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class TreeExplosion : public engine::Component {
public:
    float BlastRange = 30.0f;    // metres from the prop
    float BlastForce = 30000.0f;  // explosion force on each piece of debris
    engine::Ref<engine::GameObject> DeadReplace;  // template of the falling tree; may be empty
    engine::Ref<engine::GameObject> Explosion;    // template of the blast effect; may be empty

    // The blast effect at the prop, then the trees within BlastRange become debris. Needs an active
    // terrain; without one an error line says so and no tree is touched.
    void Explode();

    void Update() override;

    static void describe(engine::TypeBuilder<TreeExplosion>& type);

private:
    void Fell(const engine::Vector3& at);
};
