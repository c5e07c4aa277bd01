/*
 * Draws integers and floats from one shared generator; each real draw advances it, so a seed
 * repeats results only for the same order of calls.
 */
#include "engine/random/Random.h"

namespace engine {

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(min, max - 1);
    return distribution(generator_);
}

float Random::Range(float min, float max)
{
    if (max <= min)
        return min;
    // Draw on [0, 1] inclusive: 2^24 + 1 equally likely steps.
    std::uniform_int_distribution<std::uint32_t> steps(0, 1u << 24);
    // A float holds every integer up to 2^24 exactly, so no step is rounded.
    const float t = static_cast<float>(steps(generator_)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

}  // namespace engine
