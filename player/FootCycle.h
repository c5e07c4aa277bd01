#pragma once
// Lifts the bird's feet in turn while it walks or runs on the ground, one step per StrideLength / 2
// metres travelled. The engine animates no legs, so without this a walking bird's foot triggers
// would stay on the ground and never step again; lifted and set down, each foot touches the ground
// anew and its StepTrigger makes the step (track, dust, sound) as it would under an animated leg.
// The feet rest at their authored places whenever the bird stands, jumps or flies.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class FootCycle : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // the bird's; on wake, the nearest parent animator with a controller
    engine::Ref<engine::Transform> FootL;    // on wake, the child "FootL" when unset
    engine::Ref<engine::Transform> FootR;    // on wake, the child "FootR" when unset
    float StrideLength = 0.8f;  // metres for a left and a right step
    float Lift = 0.15f;         // metres a foot rises at the top of its step
    float MinSpeed = 0.3f;      // m/s: slower, the feet stay down

    float phase = 0.0f;   // 0..1 through a stride: the left foot is up in the first half
    float speed = 0.0f;   // m/s, the bird's horizontal speed last frame

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<FootCycle>& type);

private:
    void Place(engine::Transform* foot, const engine::Vector3& rest, float lift) const;

    engine::Vector3 restL_{0.0f};
    engine::Vector3 restR_{0.0f};
    engine::Vector3 last_{0.0f};
    bool haveLast_ = false;
};
