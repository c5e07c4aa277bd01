#pragma once
// What the HUD needs of the cutscene manager: whether the current cutscene was skipped and whether
// the one that ended last was the level's closing cutscene (skipping that one opens the complete
// panel without the ad notice). The cutscene manager implements it and registers itself when it
// wakes; the HUD reads it through Instance() without depending on the cutscenes folder. Only the
// registered manager counts: there is no search, so a scene without one reads as "no cutscene".

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kest {

class ICutsceneState {
public:
    // The current cutscene was skipped (cleared when the next one starts).
    virtual bool TimelineSkipped() const = 0;
    // The cutscene that ended last was marked as the level's last one.
    virtual bool LastTimelineEnded() const = 0;

    // The registered manager; null when none has woken or it was destroyed.
    static ICutsceneState* Instance() { return dynamic_cast<ICutsceneState*>(s_Instance.get()); }
    // Called by the manager when it wakes; the first one registered stays while it lives.
    static void Register(engine::Component& manager)
    {
        if (!Instance() && dynamic_cast<ICutsceneState*>(&manager))
            s_Instance = &manager;
    }

protected:
    ~ICutsceneState() = default;

private:
    inline static engine::Ref<engine::Component> s_Instance;
};

}  // namespace Kest
