#pragma once
// Scene toggles called from scene events: the player, the nest sticks, the dead-prey props and the
// cutscene canvas. One per scene.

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

    static engine::Ref<InstaceManager> s_Instance;
};

}  // namespace Kest
