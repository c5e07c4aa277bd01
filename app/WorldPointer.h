#pragma once
// A pointer on the window pointing into the world: the ray from the rendering camera (the one with
// the CameraBrain, else the first camera) through a window pixel, and the object whose solid
// collider it meets first (trigger volumes let it through, as they let the bird through). The same
// for the mouse and for an input script's click on a world object, which aims at the pixel of the
// object's position. A hit object gets OnMouseDown in the next Update (Engine::TouchCollider).

#include "engine/math/MathTypes.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

class WorldPointer {
public:
    static const engine::Camera* RenderingCamera(const engine::Engine& engine);
    // The object hit through `point` of a `screen`-sized window; null when the ray meets nothing,
    // or there is no camera or no physics.
    static engine::GameObject* ObjectAt(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen);
    // The window pixel that shows world point `world`; false when it lies behind the camera (or
    // there is no camera). The pixel may be off the window.
    static bool PixelOf(const engine::Engine& engine, engine::Vector3 world, engine::Vector2 screen,
                        engine::Vector2& pixel);
    // Touches what the ray through `point` hits; false when it hits nothing.
    static bool Touch(engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen);
};
