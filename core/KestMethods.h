#pragma once
// Static maths and transform helpers shared by the game's components.

#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {
class Transform;
class Collider;
}

namespace Kest {

class KestMethods {
public:
    // target takes AlighTo's world position and rotation in one step.
    static void Align(engine::Transform& target, const engine::Transform& AlighTo);

    // Exponential approach: Lerp(source, target, t) with t = 1 - e^(-speed * dt), clamped to [0, 1].
    static float Damp(float source, float target, float speed, float dt);
    static engine::Vector3 Damp(const engine::Vector3& source, const engine::Vector3& target, float speed, float dt);
    static engine::Quaternion Damp(const engine::Quaternion& source, const engine::Quaternion& target, float speed,
                                   float dt);

    // Turns t about the vertical axis only so that it faces target.
    static void LookAt(const engine::Vector3& target, engine::Transform& t);
    // As LookAt, approached by 1 - e^(-dt * Smoothness); dt is the frame time in seconds.
    static void LookAt(const engine::Vector3& target, engine::Transform& t, float Smoothness, float dt);

    // The nearest element (ties keep the earlier one); null for an empty list.
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Transform*>& list,
                                                 const engine::Transform& from);
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Transform*>& list,
                                                 const engine::Vector3& from);
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Collider*>& list,
                                                 const engine::Transform& from);

    template <class T>
    static T BoolCondition(bool Condition, T p, T n)
    {
        return Condition ? p : n;
    }

private:
    // The transform of the list element nearest to `from`; works for transforms and colliders alike.
    template <class Item>
    static engine::Transform* Closest(const std::vector<Item*>& list, const engine::Vector3& from);
    static float DampFactor(float speed, float dt);
    static engine::Quaternion HeadingTowards(const engine::Vector3& target, const engine::Transform& t);
};

}  // namespace Kest
