#pragma once
// The ground probe shared by the characters that reference it. It is a data asset: one Grounder
// component on a shared scene object (the Playground keeps it on "/Assets/BirdGrounder"), referenced
// by every CharacterController that uses it through a Ref<Kest::Grounder>. It keeps no per-character
// state; Grounded works on the transform it is handed.

#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class CharacterController;

class Grounder : public engine::Component {
public:
    bool HandleRotation = false;  // also tilt the character toward the ground's average normal
    float PositionSpeed = 15.0f;  // per second: rate of the exponential approach of the height
    float RotationSpeed = 3.0f;   // per second: rate of the tilt toward the ground normal
    // Ray origins relative to the character, metres, turned by the character's rotation. Must be set:
    // an empty list never finds ground.
    std::vector<engine::Vector3> GroundCheckOffset;
    bool Debuging = false;  // draw the rays in an editor; there is none headless, so nothing is drawn

    // Casts one ray straight down per offset, from checkDistance metres above the offset point, reaching
    // checkOffset metres below it, against the layers in `mask` (bit 1 << layer), ignoring triggers.
    // On any hit, t's height is damped toward the average of the hit heights and t's own height
    // (n + 1 values; a miss counts t's height) over this frame's time, and, with HandleRotation, t is
    // tilted toward the sum of the hit normals divided by n. Returns whether any ray hit; nothing is
    // moved otherwise. `controller` is the caller; it is not used.
    bool Grounded(engine::Transform& t, float checkDistance, float checkOffset, std::uint32_t mask,
                  CharacterController* controller);

    static void describe(engine::TypeBuilder<Grounder>& type);
};

}  // namespace Kest
