#pragma once
// Rotation helpers. Euler angles are degrees applied in the order z, then x, then y (so a rotation
// is Ry * Rx * Rz); they read back in [0, 360). Positive x pitches the forward axis down, positive y
// turns it to the right.

#include "engine/math/MathTypes.h"

namespace engine {

class Quat {
public:
    static constexpr Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles of q in degrees, each in [0, 360).
    static Vector3 ToEuler(const Quaternion& q);
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose forward (z) axis is `forward` and whose up is as close to `up` as possible.
    // A zero forward gives the identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
    // Shortest rotation turning direction `from` onto direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // t clamped to [0, 1]; always takes the shorter arc.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);
    // Angle in degrees between two rotations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    static Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
};

}  // namespace engine
