#pragma once
// The rendering camera's lens. The renderer reads it together with its object's transform; a
// CameraBrain on the same object writes both each camera update.

#include "engine/scene/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;     // metres from the camera
    float farClipPlane = 1000.0f;   // metres from the camera

    Camera() { MarkKind(kKindCamera); }
    static void describe(TypeBuilder<Camera>& type);
};

template <>
struct ComponentKindOf<Camera> {
    static constexpr std::uint32_t bit = kKindCamera;
};

}  // namespace engine
