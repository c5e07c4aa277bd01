#pragma once
// Put on the camera brain's object: the brain adds this listener's offset (the sum of the live
// impulses times m_Gain) to the position it writes. The brain's blending never sees the shake.

#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ImpulseListener : public Component {
public:
    float m_Gain = 1.0f;  // scales every shake this listener applies

    // The shake at the current game time, metres in world space; zero without a CameraSystem.
    Vector3 CurrentOffset() const;

    static void describe(TypeBuilder<ImpulseListener>& type);
};

}  // namespace engine
