#pragma once
// Placement of a game object: local position, rotation and scale relative to the parent object.
// World values are computed from the parent chain on demand. Lengths in metres, angles in degrees.

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition{0.0f};
    Quaternion localRotation = Quat::identity;
    Vector3 localScale{1.0f};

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
};

}  // namespace engine
