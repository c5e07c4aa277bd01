#pragma once
// Applies input-script actions to a game: the headless runner's script, the window's script and the
// window's own input mapping all end here, so a recorded play, a script and a player go the same way.
//   axis, press, hold, key, look   the touch controls (what the mapping makes of the keyboard, the
//                                  mouse and the gamepad); "look" y > 0 swings the camera up its
//                                  orbit, so it looks down (a flying bird dives), y < 0 the other way
//   focus                          the application's focus
//   answer                         the button of that label on the dialog on screen
//   click                          a pointer's press and release at the centre of the widget at the
//                                  path, through the widget hit test, as a mouse click; for an
//                                  object with a collider and no button, at the pixel of its
//                                  position, through the widgets and then the camera's ray
//   touch                          a world object's touch at the pixel of the line's "point" (else
//                                  of its position), through the widgets and then the camera's
//                                  ray, which the player's bird does not stop: what the window's
//                                  pointer or aimed touch did (app/WorldPointer)
// A click on a path that is missing, hidden, off screen, not pressable now or covered by something
// else presses nothing and writes one warning naming the path (and what covers it).

#include <vector>

#include "app/InputScript.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/WidgetHitTest.h"
#include "engine/ui/WidgetPointer.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class ScriptActions {
public:
    // `screen` is the window the clicks are laid out in; headless, 1280 x 720.
    void SetScreen(engine::Vector2 screen) { screen_ = screen; }
    void Apply(const ScriptAction& action);

    explicit ScriptActions(engine::Engine& engine) : engine_(engine) {}

private:
    void Click(const ScriptAction& action);
    void ClickWidget(const ScriptAction& action, engine::GameObject& object);
    void Touch(const ScriptAction& action);
    // A click or a touch of a world object.
    void ClickWorld(const ScriptAction& action, engine::GameObject& object);
    // The warning "script line <n>: <path> <what>".
    void Warn(const ScriptAction& action, const std::string& what);
    // "the dialog "<title>"" when one is open: it covers every widget and the world.
    std::string DialogCover() const;

    engine::Engine& engine_;
    engine::WidgetPointer pointer_;
    std::vector<engine::RaycastHit> hits_;  // a touch's ray, kept to reuse
    engine::Vector2 screen_ = engine::WidgetHitTest::kHeadlessScreen;
};
