/*
 * Measures, blends, steps and projects 3D vectors. Lengths go through SqrMagnitude, and the
 * divisions are guarded so that very short vectors give a defined result.
 */
#include "engine/math/Vec3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vec3::Magnitude(const Vector3& v)
{
    return std::sqrt(SqrMagnitude(v));
}

float Vec3::SqrMagnitude(const Vector3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector3 Vec3::Normalized(const Vector3& v)
{
    const float length = Magnitude(v);
    // A vector of length 1e-5 or less becomes exactly zero, which callers such as Quat::AngleAxis
    // test for.
    return length > 1e-5f ? v / length : zero;
}

float Vec3::Distance(const Vector3& a, const Vector3& b)
{
    return Magnitude(b - a);
}

float Vec3::Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Vec3::Cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    const Vector3 delta = target - current;
    const float length = Magnitude(delta);
    // The second test matters when maxDistance is negative: a zero length would otherwise reach
    // the division.
    if (length <= maxDistance || length == 0.0f)
        return target;
    return current + delta / length * maxDistance;
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal)
{
    const float sqr = SqrMagnitude(planeNormal);
    // So short a normal defines no plane, and v comes back unchanged.
    if (sqr < 1e-12f)
        return v;
    // Dividing by the squared length allows a normal of other than unit length: (1, 2, 0) with
    // normal (0, 2, 0) loses (0, 2, 0) * 4 / 4 and leaves (1, 0, 0).
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

float Vec3::Angle(const Vector3& a, const Vector3& b)
{
    const float denominator = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denominator < 1e-15f)
        return 0.0f;
    // For parallel vectors rounding can push the ratio past 1, where acos gives NaN.
    const float cosine = Mathf::Clamp(Dot(a, b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength)
{
    const float sqr = SqrMagnitude(v);
    // Comparing squares saves the root when nothing is cut. (3, 4, 0) with maxLength 2 has 25 > 4
    // and becomes (1.2, 1.6, 0).
    if (sqr > maxLength * maxLength)
        return v / std::sqrt(sqr) * maxLength;
    return v;
}

}  // namespace engine
