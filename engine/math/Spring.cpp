#include "engine/math/Spring.h"

#include <cmath>

namespace engine {

float Spring::Step(float target, float timeConstant, float dt)
{
    if (!(timeConstant > 0.0f)) {
        Reset(target);
        return value;
    }
    if (!(dt > 0.0f))
        return value;
    // x'' = w^2 (target - x) - 2 w x', solved exactly: x(t) = target + (a + b t) e^(-w t).
    const float w = 1.0f / timeConstant;
    const float a = value - target;
    const float b = velocity + w * a;
    const float fade = std::exp(-w * dt);
    value = target + (a + b * dt) * fade;
    velocity = (b - w * (a + b * dt)) * fade;
    return value;
}

}  // namespace engine
