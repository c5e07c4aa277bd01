/*
 * Turns focus moves, confirm, cancel and shortcut requests into pointer clicks on widget buttons.
 * Update refreshes the navigator and the dialog index, then the other methods act on that state.
 * An open dialog comes first: Move steps dialogFocus_ instead of the navigator, and the three
 * pressing methods return an empty string. Otherwise they pick a button and end in Press, which
 * hands back the path of the button that took the click.
 */
#include "app/ScreenControls.h"

#include "engine/core/Engine.h"
#include "engine/dialogs/ModalDialogs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/WidgetHitTest.h"

void ScreenControls::Update(engine::Vector2 screen)
{
    navigator_.Update(engine_, screen);
    const int offered = DialogButtons();
    // The index can outlive its dialog, so it returns to the first button when nothing is offered
    // or a new dialog offers fewer: index 2 with 2 buttons becomes 0.
    if (offered == 0 || dialogFocus_ >= offered)
        dialogFocus_ = 0;
}

bool ScreenControls::dialogOpen() const
{
    const auto* dialogs = engine_.GetSystem<engine::ModalDialogs>();
    return dialogs && dialogs->current();
}

void ScreenControls::Move(Direction direction, engine::Vector2 screen)
{
    const bool wasShown = shown_;
    shown_ = true;
    if (!wasShown)
        return;
    if (dialogOpen()) {
        const int offered = DialogButtons();
        const int step = direction == Direction::Left || direction == Direction::Up ? -1 : 1;
        // Adding offered keeps the left side of % from going negative, so the focus wraps both
        // ways: with 3 buttons, Left from 0 gives (0 - 1 + 3) % 3 = 2. The test above keeps % from
        // dividing by zero.
        if (offered > 0)
            dialogFocus_ = (dialogFocus_ + step + offered) % offered;
        return;
    }
    navigator_.Move(direction, screen);
}

std::string ScreenControls::Confirm(engine::Vector2 screen)
{
    shown_ = true;
    if (dialogOpen())
        return {};  // the mapping answers it (FocusedDialogLabel), so that the answer is recorded
    engine::Button* focused = navigator_.focused();
    return focused ? Press(*focused, screen) : std::string();
}

std::string ScreenControls::Cancel(engine::Vector2 screen)
{
    if (dialogOpen())
        return {};
    engine::Button* back = navigator_.back();
    return back ? Press(*back, screen) : std::string();
}

std::string ScreenControls::PressShortcut(const char* control, engine::Vector2 screen)
{
    if (dialogOpen())
        return {};
    shortcuts_.clear();
    engine_.FindObjectsOfType(shortcuts_);
    for (engine::ButtonShortcut* shortcut : shortcuts_) {
        if (!shortcut->enabled() || shortcut->control != control)
            continue;
        engine::Button* button = engine::WidgetHitTest::ButtonAtOrAbove(shortcut->gameObject());
        if (!button || !engine::WidgetHitTest::Pressable(*button))
            continue;
        // An empty path means the click did not land, so the search goes on to the next shortcut
        // for the same control.
        if (std::string path = Press(*button, screen); !path.empty()) {
            // Emptied on each way out, since the raw pointers may not outlive this frame's
            // objects; the vector keeps its capacity.
            shortcuts_.clear();
            return path;
        }
    }
    shortcuts_.clear();
    return {};
}

const engine::Button* ScreenControls::shownFocus() const
{
    return shown_ && !dialogOpen() ? navigator_.focused() : nullptr;
}

// --- helpers ---

std::string ScreenControls::Press(engine::Button& button, engine::Vector2 screen)
{
    const engine::Vector2 centre = engine::WidgetHitTest::Centre(button.gameObject(), screen);
    // The centre must lead to this very button; another button, or none, at that pixel counts as
    // covered.
    if (engine::WidgetHitTest::At(engine_, centre, screen).button != &button)
        return {};  // covered: a click there would not reach it either
    pointer_.Down(engine_, centre, screen);
    engine::Button* pressed = pointer_.Up(engine_, centre, screen);
    return pressed ? pressed->gameObject().path() : std::string();
}

int ScreenControls::DialogButtons() const
{
    const auto* dialogs = engine_.GetSystem<engine::ModalDialogs>();
    const engine::ModalDialogs::Dialog* dialog = dialogs ? dialogs->current() : nullptr;
    if (!dialog)
        return 0;
    // Counts the same non-empty labels that DialogLabel numbers; the two must skip alike, or the
    // focus would name the wrong button.
    int offered = 0;
    for (const std::string& label : dialog->buttons)
        offered += label.empty() ? 0 : 1;
    return offered;
}

const std::string* ScreenControls::DialogLabel(int index) const
{
    const auto* dialogs = engine_.GetSystem<engine::ModalDialogs>();
    const engine::ModalDialogs::Dialog* dialog = dialogs ? dialogs->current() : nullptr;
    if (!dialog)
        return nullptr;
    for (const std::string& label : dialog->buttons) {
        if (label.empty())
            continue;
        // index counts down over offered labels: with "Yes", "", "No" and index 1, "Yes" lowers it
        // to 0, the blank is skipped and "No" matches. The pointer goes into the dialog's own
        // list, so use it while that dialog lives.
        if (index-- == 0)
            return &label;
    }
    return nullptr;
}
