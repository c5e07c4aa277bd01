#pragma once
// The HUD's control widgets that the scene toggles (InstaceManager) show, hide and re-parent: the
// player's touch-control group and the controls offered while the camera is focused. The HUD
// component implements it next to IMissionScreens and is found through the HUD registered there.

#include "core/IMissionScreens.h"

namespace engine {
class CanvasGroup;
class Engine;
class GameObject;
}  // namespace engine

namespace Kest {

class IHudControls {
public:
    // The player's on-screen touch controls; null when the HUD has none.
    virtual engine::CanvasGroup* GetControlsGroup() = 0;
    // The controls offered while the camera is focused; null when the HUD has none.
    virtual engine::GameObject* GetOnFocusControls() = 0;

    // The registered HUD when it offers its controls, else null.
    static IHudControls* Instance(engine::Engine& engine)
    {
        return dynamic_cast<IHudControls*>(IMissionScreens::Instance(engine));
    }

protected:
    ~IHudControls() = default;
};

}  // namespace Kest
