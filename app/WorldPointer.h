#pragma once
// A pointer on the window pointing into the world: the ray from the rendering camera (the one with
// the CameraBrain, else the first camera) through a window pixel, and the object whose solid
// collider it meets first (trigger volumes let it through, as they let the bird through). The same
// for the mouse and for an input script's click on a world object, which aims at the pixel of the
// object's position. A hit object gets OnMouseDown in the next Update (Engine::TouchCollider).
//
// The aimed touch is what the keyboard, the gamepad and a captured mouse have instead of a pointer
// (the strike control with no strike button on screen): it touches what the middle of the view
// shows when that answers touches (Kest::ITouchTarget); else, of the objects that answer touches
// and show within kAimRadius of the middle, the one nearest it. Either way it is a press at that
// pixel through the widgets (one that catches clicks there stops it) and then the camera's ray,
// which the player's own bird (the object tagged "Player") does not stop: a player without a
// pointer cannot reach round it. An input script's "touch" line does the same at the pixel of a
// point, so a recorded touch replays.

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace Kest {
class ITouchTarget;
}

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

class WorldPointer {
public:
    // Of the window's height: how far from the middle of the view the aimed touch looks.
    static constexpr float kAimRadius = 0.25f;

    struct Hit {
        engine::GameObject* object = nullptr;  // null: nothing was met
        engine::Vector3 point{0.0f};           // where the ray met its collider, world metres
    };
    // The caller's lists, kept to reuse: an aimed touch searches the scenes once.
    struct Scratch {
        std::vector<Kest::ITouchTarget*> targets;
        std::vector<engine::RaycastHit> hits;
    };

    static const engine::Camera* RenderingCamera(const engine::Engine& engine);
    // What the ray through `point` of a `screen`-sized window meets first; nothing when it meets
    // nothing, or there is no camera or no physics.
    static Hit Cast(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen);
    static engine::GameObject* ObjectAt(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen)
    {
        return Cast(engine, point, screen).object;
    }
    // The same, passing through `passed` and everything under it (null: nothing passes).
    static Hit CastPast(const engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen,
                        const engine::GameObject* passed, std::vector<engine::RaycastHit>& hits);
    // The window pixel that shows world point `world`; false when it lies behind the camera (or
    // there is no camera). The pixel may be off the window.
    static bool PixelOf(const engine::Engine& engine, engine::Vector3 world, engine::Vector2 screen,
                        engine::Vector2& pixel);
    // The bird the aimed touch sees past when it aims at `target`: the object tagged "Player",
    // unless it is the target or holds it. Null when there is none.
    static const engine::GameObject* PassedFor(const engine::Engine& engine, const engine::GameObject* target);
    // Touches what the ray through `point` meets, and says what that was.
    static Hit Touch(engine::Engine& engine, engine::Vector2 point, engine::Vector2 screen);
    // The aimed touch (above): what it touched, or nothing.
    static Hit TouchAimed(engine::Engine& engine, engine::Vector2 screen, Scratch& scratch);

private:
    static bool TakesTouches(const engine::GameObject& object);
};
