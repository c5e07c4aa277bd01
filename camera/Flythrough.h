#pragma once
// A keyboard-driven free camera for looking round a scene on a desktop: moves the object it sits
// on, changes a camera's field of view and turns the sun. Every step is per frame and not scaled by
// the frame time, so speeds are metres per frame and turns degrees per frame.
//
// It reads the desktop keyboard (Engine::desktop) directly, not the touch controls, and while it is
// enabled the window keeps keyboard and mouse away from the touch controls, so the player's bird
// stands still. Keys (the engine's key names): e / q turn the sun about world up, z / x about world
// x, t restores it; v / b narrow / widen the view, n restores it; left shift runs, left alt dashes;
// space rises, left ctrl sinks. Movement comes from the desktop's "Vertical" (w/s, up/down) and
// "Horizontal" (d/a, right/left) key axes.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class Flythrough : public engine::Component {
public:
    float moveSpeed = 0.07f;                 // metres per frame this frame (base, run or dash)
    engine::Ref<engine::GameObject> sun;     // the sun light's object; configured
    engine::Ref<engine::Camera> mycamera;    // the camera whose field of view is changed; configured
    float sunX = 0.0f;                       // sun orientation restored by "t", degrees
    float sunY = 0.0f;
    float sunZ = 0.0f;
    float defaultFov = 0.0f;                 // field of view set at start and restored by "n", degrees
    float baseSpeed = 0.07f;                 // metres per frame without modifier keys
    float runSpeed = 0.3f;                   // while left shift is held (it wins over alt)
    float dashSpeed = 2.0f;                  // while left alt is held and shift is not

    // True while this camera asks the window to confine the cursor and hide it (from start until
    // it is disabled). Headless there is no cursor and the request is only recorded.
    bool cursorConfined() const { return cursorConfined_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<Flythrough>& type);

private:
    void TurnSun();
    void ChangeFieldOfView();
    void Move();
    void RequestCursor(bool confined);

    bool cursorConfined_ = false;
    bool started_ = false;
};
