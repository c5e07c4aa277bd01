/*
 * Carries out one script action at a time on the engine. Axis, press, hold, key, look and focus
 * actions go straight to the touch controls or the engine, and an answer goes to the dialog
 * service. Click and Touch look up an object by path and hand it to ClickWidget or ClickWorld,
 * which work out a pixel from screen_ and run a chain of checks. The first check that fails writes
 * a warning and ends the action; when all pass, the widget gets a pointer press and release, or
 * the collider is touched.
 */
#include "app/ScriptActions.h"

#include <cstdio>

#include "app/WorldPointer.h"
#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

void ScriptActions::Apply(const ScriptAction& action)
{
    using Kind = ScriptAction::Kind;
    engine::TouchControls& input = engine_.input;
    switch (action.kind) {
    case Kind::Axis: input.SetAxis(action.name, action.x); break;
    case Kind::Press: input.PressButton(action.name); break;
    case Kind::Hold: input.SetButtonHeld(action.name, action.flag); break;
    case Kind::Key: input.PressKey(action.name); break;
    case Kind::Look:
        input.SetAxis("Mouse X", action.x);
        input.SetAxis("Mouse Y", action.y);
        break;
    case Kind::Focus: engine_.SetApplicationFocus(action.flag); break;
    case Kind::Click:
        // Registered before the target is looked up, so the game sees a pointer press even if the
        // click then ends in a warning. Touch and Answer do the same.
        input.PressPointer();
        Click(action);
        break;
    case Kind::Touch:
        input.PressPointer();
        Touch(action);
        break;
    case Kind::Answer:
        input.PressPointer();
        if (auto* dialogs = engine_.GetSystem<engine::ModalDialogs>())
            dialogs->Answer(engine_, action.name);
        else
            engine_.debug.LogWarning("script line " + std::to_string(action.line) + ": no dialog service");
        break;
    // Ending the run is the caller's job: WindowRunner::ApplyScript stops at a quit action without
    // passing it on.
    case Kind::Quit: break;
    }
}

// --- helpers ---

void ScriptActions::Click(const ScriptAction& action)
{
    engine::GameObject* object = engine_.FindByPath(action.name);
    if (!object) {
        Warn(action, "is not in the loaded scenes");
        return;
    }
    // The canvas test comes first, so an object on a canvas is clicked as a widget even if it also
    // has a collider.
    if (engine::WidgetHitTest::CanvasOf(*object))
        ClickWidget(action, *object);
    else if (object->GetComponent<engine::Collider>())
        ClickWorld(action, *object);
    else
        engine_.debug.LogWarning("script line " + std::to_string(action.line) + ": no button at " + action.name);
}

void ScriptActions::Touch(const ScriptAction& action)
{
    engine::GameObject* object = engine_.FindByPath(action.name);
    if (!object) {
        Warn(action, "is not in the loaded scenes");
        return;
    }
    // Stricter than Click: a touch is for world objects, so a widget is refused here rather than
    // passed to ClickWidget.
    if (engine::WidgetHitTest::CanvasOf(*object) || !object->GetComponent<engine::Collider>()) {
        Warn(action, "is not an object of the world with a collider");
        return;
    }
    ClickWorld(action, *object);
}

void ScriptActions::ClickWidget(const ScriptAction& action, engine::GameObject& object)
{
    // The path may name a part of a button, such as its label. The visibility test and the centre
    // below use the named object, while the press test and the hit comparison use the button found
    // here.
    engine::Button* button = engine::WidgetHitTest::ButtonAtOrAbove(object);
    if (!button) {
        engine_.debug.LogWarning("script line " + std::to_string(action.line) + ": no button at " + action.name);
        return;
    }
    if (!engine::WidgetHitTest::Shown(object)) {
        Warn(action, "is hidden");
        return;
    }
    const engine::Vector2 centre = engine::WidgetHitTest::Centre(object, screen_);
    // Written as a negated range so that a NaN coordinate, which fails every comparison, also
    // counts as off screen. The upper edge is outside: on a 1280 wide screen x = 1279.5 passes and
    // x = 1280 does not.
    if (!(centre.x >= 0.0f && centre.y >= 0.0f && centre.x < screen_.x && centre.y < screen_.y)) {
        char where[96];
        std::snprintf(where, sizeof where, "is off screen (its centre is at %.0f, %.0f of %.0f x %.0f)", centre.x,
                      centre.y, screen_.x, screen_.y);
        Warn(action, where);
        return;
    }
    if (!engine::WidgetHitTest::Pressable(*button)) {
        engine_.debug.LogWarning("script line " + std::to_string(action.line) + ": the button at " + action.name +
                                 " cannot be pressed now");
        return;
    }
    // Asked before the hit test so that the warning names the dialog rather than a widget.
    if (const std::string dialog = DialogCover(); !dialog.empty()) {
        Warn(action, "is covered by " + dialog);
        return;
    }
    const engine::WidgetHitTest::Hit hit = engine::WidgetHitTest::At(engine_, centre, screen_);
    // A hit on a widget without this button means something lies over it; no widget at all means
    // the click would pass to the world.
    if (hit.button != button) {
        Warn(action, hit.widget ? "is covered by " + hit.widget->path() : "lets clicks through to the world");
        return;
    }
    pointer_.Down(engine_, centre, screen_);
    pointer_.Up(engine_, centre, screen_);
}

void ScriptActions::ClickWorld(const ScriptAction& action, engine::GameObject& object)
{
    if (!object.activeInHierarchy()) {
        Warn(action, "is hidden");
        return;
    }
    const bool touch = action.kind == ScriptAction::Kind::Touch;
    // Only a touch with a recorded point aims there; a click, or a touch without one, aims at the
    // object's position.
    const engine::Vector3 aim = touch && action.hasPoint
                                    ? engine::Vector3(action.point[0], action.point[1], action.point[2])
                                    : object.transform().position();
    engine::Vector2 pixel;
    if (!WorldPointer::PixelOf(engine_, aim, screen_, pixel)) {
        // PixelOf fails for two reasons, and asking for the camera again tells them apart in the
        // warning.
        Warn(action, WorldPointer::RenderingCamera(engine_) ? "is off screen (behind the camera)"
                                                            : "cannot be aimed at: there is no camera");
        return;
    }
    if (!(pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < screen_.x && pixel.y < screen_.y)) {
        char where[96];
        std::snprintf(where, sizeof where, "is off screen (at %.0f, %.0f of %.0f x %.0f)", pixel.x, pixel.y,
                      screen_.x, screen_.y);
        Warn(action, where);
        return;
    }
    if (const std::string dialog = DialogCover(); !dialog.empty()) {
        Warn(action, "is covered by " + dialog);
        return;
    }
    // Any widget at the pixel blocks the world, whether or not it belongs to a button.
    if (const engine::WidgetHitTest::Hit hit = engine::WidgetHitTest::At(engine_, pixel, screen_); hit.widget) {
        Warn(action, "is covered by " + hit.widget->path());
        return;
    }
    // A touch is the aimed touch's, which the player's own bird does not stop.
    engine::GameObject* hit =
        touch ? WorldPointer::CastPast(engine_, pixel, screen_, WorldPointer::PassedFor(engine_, &object), hits_).object
              : WorldPointer::ObjectAt(engine_, pixel, screen_);
    // The ray must meet the named object itself. Meeting its parent or child is reported as
    // covered, and null means that the ray gave no object.
    if (hit != &object) {
        Warn(action, hit ? "is covered by " + hit->path()
                         : touch && action.hasPoint ? "is not met by the camera's ray through its point"
                                                    : "is not met by the camera's ray through its centre");
        return;
    }
    // The collider is told directly; pointer_ takes part in widget clicks only.
    engine_.TouchCollider(object);
}

void ScriptActions::Warn(const ScriptAction& action, const std::string& what)
{
    engine_.debug.LogWarning("script line " + std::to_string(action.line) + ": " + action.name + " " + what);
}

std::string ScriptActions::DialogCover() const
{
    const auto* dialogs = engine_.GetSystem<engine::ModalDialogs>();
    const engine::ModalDialogs::Dialog* dialog = dialogs ? dialogs->current() : nullptr;
    // Callers test for an empty string to learn that no dialog is open. The fixed words keep the
    // text non-empty even for a dialog without a title.
    return dialog ? "the dialog \"" + dialog->title + "\"" : std::string();
}
