#pragma once
// Draws the dialog on screen (ModalDialogs::current) as a modal window over the game and the
// widgets: the screen dimmed, a centred panel with the title, the wrapped message and one button
// per offered label. Runs in the window's widget pass, after WidgetPainter; a click on a button
// is handed back, for the window to answer the dialog before the next game frame (so a recording
// of the session holds the answer). The input mapper drops clicks on the game while one is open.

#include <string>

#include "engine/math/MathTypes.h"

namespace engine {

class Engine;

class DialogPainter {
public:
    // Draws the current dialog, if any, for a window of `screenSize` pixels, with a ring around
    // offered button `focused` (counting the offered ones; -1: none); returns the label of the
    // button clicked in this draw, empty when none was.
    static std::string Draw(const Engine& engine, Vector2 screenSize, int focused = -1);

private:
    static constexpr float kTextPixels = 24.0f;  // the message's size on screen
};

}  // namespace engine
