#pragma once
// Vector and rotation types of the engine. glm does the arithmetic; the conventions (left-handed,
// y up, z forward, Euler order z-x-y in degrees) live in Mathf, Vec3 and Quat.

// glm reads its switches when it is first included. A file that included glm before this header
// would build the same types with other constructors, and the linker would mix the two up.
#if defined(GLM_SETUP_INCLUDED) && !defined(GLM_FORCE_CTOR_INIT)
#error "include an engine header before any glm header"
#endif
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
