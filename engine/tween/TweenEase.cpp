/*
 * Maps a share of time to a share of the way; each curve starts at 0 and ends at 1.
 */
#include "engine/tween/TweenEase.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TweenEase::Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // Both halves meet at 0.5; 0.25 gives 0.125.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
        return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
    case Ease::OutBack: {
        constexpr float kOvershoot = 1.70158f;
        const float u = t - 1.0f;
        // Peaks near 1.1 at about t = 0.58, then settles back to 1.
        return 1.0f + u * u * ((kOvershoot + 1.0f) * u + kOvershoot);
    }
    }
    return t;
}

}  // namespace engine
