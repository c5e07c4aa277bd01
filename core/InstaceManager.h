#pragma once
// Scene toggles called from scene events: the player, the HUD controls, the nest sticks, the
// dead-prey props, hints and analytics names, and the camera blend reset. One per scene. The HUD
// is reached through core's seams (IMissionScreens, IHudControls); without one, the HUD toggles
// write one warning and do nothing.

#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class InstaceManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> controls;      // alternative parent of the focus controls
    engine::Ref<engine::GameObject> TimelineCavas;  // the canvas shown during cutscenes

    // The stored instance, or (none stored, or destroyed) the first one found in the loaded scenes.
    static InstaceManager* Instance(engine::Engine& engine);

    // Shows the HUD's focus controls.
    void OnFocus();
    // Shows or hides the object of the HUD's touch-control group.
    void playerControls(bool Controls);
    // Re-parents the HUD's focus controls under `controls` (true) or under the touch-control group's
    // object (false), keeping their world placement.
    void SetFOcusCOntrols(bool val);
    void ChangeHint(const std::string& str);
    // GameManager.GoogleAnalytic(str).
    void GoogleAnalytics(const std::string& str);
    // Cuts the camera brain's default blend to 0 s for one second of game time, then sets it to 2 s.
    void CameraBlend();
    void setPlayer(bool Bool);
    void stick(int Index);
    void stickOff(int Index);
    void deadRabbit(bool Status);
    void deadfox(bool Status);

    void Awake() override;

    static void describe(engine::TypeBuilder<InstaceManager>& type);

private:
    engine::Routine BlendReset();
    // Shows or hides GameManager.stick[index]; an index outside the list is reported and ignored.
    void SetStick(int index, bool visible);
    void NoHud(const char* operation);

    static engine::Ref<InstaceManager> s_Instance;
};

}  // namespace Kest
