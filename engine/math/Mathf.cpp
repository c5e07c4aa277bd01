/*
 * Clamps, blends, steps and wraps single numbers. The clamped blends share Clamp01, and DeltaAngle
 * builds on Repeat.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float Mathf::Clamp(float value, float lo, float hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

float Mathf::Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

int Mathf::Clamp(int value, int lo, int hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

float Mathf::Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

float Mathf::InverseLerp(float a, float b, float value)
{
    // Equal ends would divide by zero below.
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    // Catches the last step: from 0.9 toward 1 by 0.3 lands on 1, not 1.2.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b)
{
    // Keeps the tolerance above zero, so 0 against 0 passes the strict comparison.
    const float smallest = std::numeric_limits<float>::denorm_min();
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), smallest * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float Mathf::Repeat(float value, float length)
{
    // floor makes negatives wrap upward: -30 with length 360 gives -30 + 360 = 330. The length
    // must not be zero.
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the difference of 340 becomes -20.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    // Eases in and out with zero slope at both ends: 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace engine
