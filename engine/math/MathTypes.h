#pragma once
// Vector and rotation types of the engine. glm does the arithmetic; the conventions (left-handed,
// y up, z forward, Euler order z-x-y in degrees) live in Mathf, Vec3 and Quat.

#define GLM_FORCE_CTOR_INIT
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;  // note: glm's constructor order is (w, x, y, z)
using Matrix4 = glm::mat4;

}  // namespace engine
