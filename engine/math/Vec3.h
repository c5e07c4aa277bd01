#pragma once
// Vector helpers with the game's conventions (left-handed, y up, z forward).

#include "engine/math/MathTypes.h"

namespace engine {

class Vec3 {
public:
    static constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 one{1.0f, 1.0f, 1.0f};
    static constexpr Vector3 up{0.0f, 1.0f, 0.0f};
    static constexpr Vector3 down{0.0f, -1.0f, 0.0f};
    static constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
    static constexpr Vector3 back{0.0f, 0.0f, -1.0f};
    static constexpr Vector3 right{1.0f, 0.0f, 0.0f};
    static constexpr Vector3 left{-1.0f, 0.0f, 0.0f};

    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    // Unit vector along v; zero when v is shorter than 1e-5.
    static Vector3 Normalized(const Vector3& v);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle between a and b in degrees, [0, 180].
    static float Angle(const Vector3& a, const Vector3& b);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
};

}  // namespace engine
