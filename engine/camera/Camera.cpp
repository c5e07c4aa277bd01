/*
 * Binds the three lens values to the names the type registry knows them by.
 */
#include "engine/camera/Camera.h"

#include "engine/registry/TypeBuilder.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& type)
{
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace engine
