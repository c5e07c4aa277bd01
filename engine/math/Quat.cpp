/*
 * Builds, converts and blends rotations held as quaternions. Inputs without a usable direction or
 * length mostly fall back to the identity, through the zero that Vec3::Normalized returns or
 * through Normalize. Because q and -q are the same rotation, the blends and Angle handle the sign
 * of the dot product.
 */
#include "engine/math/Quat.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

namespace {

float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which has to read as
    // 0.
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped + 0.0f;  // turns -0 into 0
}

}  // namespace

Quaternion Quat::Euler(float x, float y, float z)
{
    const Quaternion qx = AngleAxis(x, Vec3::right);
    const Quaternion qy = AngleAxis(y, Vec3::up);
    const Quaternion qz = AngleAxis(z, Vec3::forward);
    // The rightmost factor acts on a vector first, so z turns before x and x before y.
    return qy * qx * qz;
}

Vector3 Quat::ToEuler(const Quaternion& q)
{
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y, m10 / m11 give z (row, column).
    const glm::mat3 m = glm::mat3_cast(Normalize(q));
    // glm indexes a matrix by column first; the swap lets the formulas use row and column.
    auto at = [&](int row, int column) { return m[column][row]; };
    // Rounding can carry the entry just past 1, where asin gives NaN.
    const float sinX = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::fabs(sinX) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // With x at 90 degrees up or down, y and z turn about the same line and cannot be told
        // apart. z stays 0 and y takes the whole turn.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis)
{
    const Vector3 unit = Vec3::Normalized(axis);
    if (Vec3::SqrMagnitude(unit) == 0.0f)
        return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 z = Vec3::Normalized(forward);
    if (Vec3::SqrMagnitude(z) == 0.0f)
        return identity;
    Vector3 x = Vec3::Cross(up, z);
    if (Vec3::SqrMagnitude(x) < 1e-12f) {
        // Looking straight along `up`: any heading will do; keep the result well defined.
        return FromToRotation(Vec3::forward, z);
    }
    x = Vec3::Normalized(x);
    // Rebuilds up from the other two axes, so the columns are perpendicular even when the given up
    // leans toward forward.
    const Vector3 y = Vec3::Cross(z, x);
    return Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vector3 a = Vec3::Normalized(from);
    const Vector3 b = Vec3::Normalized(to);
    if (Vec3::SqrMagnitude(a) == 0.0f || Vec3::SqrMagnitude(b) == 0.0f)
        return identity;
    const float cosine = Vec3::Dot(a, b);
    // For opposite directions both the cross product and 1 + cosine fade to zero, so the formula
    // below has no axis to offer. Any axis perpendicular to a serves for a half turn; up steps in
    // when a lies along right.
    if (cosine < -0.999999f) {
        Vector3 axis = Vec3::Cross(Vec3::right, a);
        if (Vec3::SqrMagnitude(axis) < 1e-6f)
            axis = Vec3::Cross(Vec3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vec3::Cross(a, b);
    // Normalizing halves the angle without trigonometry: for a 90 degree turn w is 1 and the axis
    // has length 1, so w becomes 1 / sqrt(2), the cosine of 45 degrees.
    return Normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    t = Mathf::Clamp01(t);
    Quaternion target = b;
    // A negative dot means b is stored on the far side; its negation is the same rotation by the
    // shorter way.
    if (Dot(a, b) < 0.0f)
        target = -b;
    return Normalize(glm::slerp(a, target, t));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    t = Mathf::Clamp01(t);
    const Quaternion target = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + target * t);
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    // Avoids a division by zero. Otherwise a step of 30 out of 90 degrees gives t = 1/3, and
    // Slerp's clamp ends larger steps at to.
    if (angle == 0.0f)
        return to;
    return Slerp(from, to, maxDegrees / angle);
}

Quaternion Quat::Inverse(const Quaternion& q)
{
    return glm::inverse(q);
}

Quaternion Quat::Normalize(const Quaternion& q)
{
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-12f)
        return identity;
    return q / length;
}

float Quat::Angle(const Quaternion& a, const Quaternion& b)
{
    const float dot = std::fabs(Dot(Normalize(a), Normalize(b)));
    // Close to 1, rounding in the dot would show up as a small angle; snapping gives the exact 0
    // that RotateTowards tests for.
    if (dot > 0.9999999f)
        return 0.0f;
    return 2.0f * std::acos(Mathf::Clamp(dot, 0.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Quat::Dot(const Quaternion& a, const Quaternion& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace engine
