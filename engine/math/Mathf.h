#pragma once
// Scalar helpers with the game's conventions: angles in degrees, clamped interpolation.

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    static constexpr float Infinity = __builtin_huge_valf();

    static float Clamp(float value, float lo, float hi);
    static float Clamp01(float value);
    static int Clamp(int value, int lo, int hi);
    // Interpolation factor t is clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(float a, float b, float value);
    // Moves current toward target by at most maxDelta, never overshooting.
    static float MoveTowards(float current, float target, float maxDelta);
    // Near-equality: |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
    static bool Approximately(float a, float b);
    // Signed shortest difference from current to target, in degrees within (-180, 180].
    static float DeltaAngle(float current, float target);
    // value wrapped into [0, length).
    static float Repeat(float value, float length);
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    static float SmoothStep(float from, float to, float t);
};

}  // namespace engine
