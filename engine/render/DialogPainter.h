#pragma once
// Draws the dialog on screen (ModalDialogs::current) as a modal window over the game and the
// widgets: the screen dimmed, a centred panel with the title, the wrapped message and one button
// per offered label. A click on a button answers the dialog. Runs in the window's widget pass,
// after WidgetPainter; the input mapper drops clicks on the game while a dialog is open.

#include "engine/math/MathTypes.h"

namespace engine {

class Engine;

class DialogPainter {
public:
    // Draws and handles the current dialog, if any, for a window of `screenSize` pixels.
    static void Draw(Engine& engine, Vector2 screenSize);

private:
    static constexpr float kTextPixels = 24.0f;  // the message's size on screen
};

}  // namespace engine
