#pragma once
// An on-screen touch control: its button's press feeds the touch-controls layer as if the named
// button (or key) had gone down for one frame, so the HUD's Jump, Run and Fly buttons drive the
// bird the same way the keyboard and the input scripts do.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class TouchControlButton : public engine::Component {
public:
    std::string Input;   // the touch-controls button or key name, e.g. "Jump" or "E"
    bool IsKey = false;  // a key rather than a button

    void Press();

    static void describe(engine::TypeBuilder<TouchControlButton>& type);
};
