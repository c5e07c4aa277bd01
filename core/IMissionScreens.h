#pragma once
// What the missions (activities, relays) need of the gameplay HUD: the result screens, the hint,
// focus mode and the contextual action button. The HUD component implements it and registers
// itself when it wakes; missions reach it through Instance(), without depending on the screens
// folder. The operations carry the HUD's own names, so its operations of those names implement them.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace Kest {

class IMissionScreens {
public:
    // Opens the mission complete panel; `Coins` is the activity's reward.
    virtual void MissionComplete(int Coins) = 0;
    // Opens the mission failed panel.
    virtual void MissionFailed() = 0;
    // Opens the complete panel for a skipped mission; `Coins` is the activity's reward.
    virtual void MissionSkip(int Coins) = 0;
    // Shows a new hint text.
    virtual void ChangeHint(const std::string& str) = 0;
    // Enters (true) or leaves (false) focus mode: the controls fade and the player loses control.
    virtual void Focus(bool focus) = 0;
    // The contextual action button that button relays arm; null when the HUD has none.
    virtual engine::Button* GetActionButton() = 0;

    // The HUD registered when it woke; when none is registered (or it was destroyed), the first
    // active component in the loaded scenes that implements this interface, which is then stored.
    // Null when there is none.
    static IMissionScreens* Instance(engine::Engine& engine)
    {
        if (!s_Instance) {
            if (IMissionScreens* found = engine.FindObjectOfType<IMissionScreens>())
                s_Instance = dynamic_cast<engine::Component*>(found);
        }
        return dynamic_cast<IMissionScreens*>(s_Instance.get());
    }
    // Called by the HUD component when it wakes; the first one registered stays.
    static void Register(engine::Component& hud)
    {
        if (!s_Instance && dynamic_cast<IMissionScreens*>(&hud))
            s_Instance = &hud;
    }

protected:
    ~IMissionScreens() = default;

private:
    // The HUD component; reads null once its scene is gone.
    inline static engine::Ref<engine::Component> s_Instance;
};

}  // namespace Kest
