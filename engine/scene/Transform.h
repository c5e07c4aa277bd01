#pragma once
// Placement of a game object: local position, rotation and scale relative to the parent object.
// Lengths in metres, angles in degrees.
//
// World values are cached: a read recomputes only the transforms written (or moved in the
// hierarchy) since the last read, so reading an unchanged transform costs the same at any depth.
// Writing a local value marks this transform and its descendants stale; a stale transform's
// descendants are all stale already, so repeated writes stop at once.

#include <utility>
#include <cstdint>

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
public:
    // A local value: reads as the value it holds (`->` reaches its parts, e.g. localPosition->y);
    // assigning it marks the world placement below for recomputation.
    template <class V>
    class Local {
    public:
        operator const V&() const { return value_; }
        const V& get() const { return value_; }
        const V* operator->() const { return &value_; }
        Local& operator=(const V& value)
        {
            value_ = value;
            owner_.MarkWorldStale();
            return *this;
        }
        Local& operator=(const Local& other) { return *this = other.value_; }
        Local& operator+=(const V& offset) { return *this = value_ + offset; }
        Local& operator-=(const V& offset) { return *this = value_ - offset; }
        Local& operator*=(const V& factor) { return *this = value_ * factor; }
        friend bool operator==(const Local& a, const V& b) { return a.value_ == b; }
        // Arithmetic reads the value, so `localRotation * v` reads as it does on a plain value.
        template <class U>
        friend auto operator*(const Local& a, const U& b) -> decltype(std::declval<const V&>() * b)
        {
            return a.value_ * b;
        }
        template <class U>
        friend auto operator*(const U& a, const Local& b) -> decltype(a * std::declval<const V&>())
        {
            return a * b.value_;
        }
        template <class U>
        friend auto operator+(const Local& a, const U& b) -> decltype(std::declval<const V&>() + b)
        {
            return a.value_ + b;
        }
        template <class U>
        friend auto operator-(const Local& a, const U& b) -> decltype(std::declval<const V&>() - b)
        {
            return a.value_ - b;
        }

        Local(Transform& owner, const V& initial) : owner_(owner), value_(initial) {}
        Local(const Local&) = delete;

    private:
        Transform& owner_;
        V value_;
    };

    Local<Vector3> localPosition{*this, Vector3(0.0f)};
    Local<Quaternion> localRotation{*this, Quat::identity};
    Local<Vector3> localScale{*this, Vector3(1.0f)};

    Vector3 position() const;
    void setPosition(const Vector3& world);
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(Quat::Euler(degrees)); }
    Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation); }
    void setLocalEulerAngles(const Vector3& degrees) { localRotation = Quat::Euler(degrees); }
    Vector3 lossyScale() const;
    // World placement as one matrix: translation(position) * rotation * scale(lossyScale), so
    // localToWorldMatrix() * (p, 1) is TransformPoint(p). Cached like the world values.
    const Matrix4& localToWorldMatrix() const;
    // Changes whenever the world placement may have changed since it was last read: a system that
    // reads the placement and then keeps this number can skip the transform while it stays equal.
    std::uint64_t worldVersion() const { return worldVersion_; }

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Rotates about `axis` in world space by `degrees`.
    void RotateAround(const Vector3& axis, float degrees);
    void Translate(const Vector3& worldOffset) { setPosition(position() + worldOffset); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* parent() const;
    // Moves this object under `newParent` (null: to the scene root). With worldPositionStays the
    // world placement is kept, otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    Transform* Find(std::string_view relativePath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class Scene;

    // Marks this transform and every descendant for recomputation (called on local writes and
    // when the object moves in the hierarchy).
    void MarkWorldStale();
    void UpdateWorld() const;

    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_ = Quat::identity;
    mutable Vector3 worldScale_{1.0f};
    mutable Matrix4 localToWorld_{1.0f};
    std::uint64_t worldVersion_ = 0;
    mutable bool worldStale_ = true;
    mutable bool matrixStale_ = true;
};

}  // namespace engine
