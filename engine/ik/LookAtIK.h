#pragma once
// State of a head look-at rig: how strongly the head turns toward the target point. No solving
// happens in the engine; the front-end's pose step reads these values.

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;
template <class T>
class TypeBuilder;

class LookAtIK : public Component {
public:
    float weight = 1.0f;                // solver weight, 0 (off) .. 1 (full look-at)
    Vector3 targetPosition{0.0f};       // world point looked at when there is no target
    Ref<Transform> target;              // when set, looked at instead of targetPosition

    // The world point the head turns to: the target's position, else targetPosition.
    Vector3 LookPoint() const;

    static void describe(TypeBuilder<LookAtIK>& type);
};

}  // namespace engine
