#pragma once
// The camera manager as the bird sees it: the brain on the rendering camera of the rig the game
// uses (CameraManager.Instance's). The camera manager implements it; the player folder reaches it
// through GameplayBrain without depending on the camera folder, as it reaches the control switch.

#include "engine/core/Ref.h"

namespace engine {
class CameraBrain;
class Component;
class Engine;
}  // namespace engine

namespace Kest {

class ICameraRig {
public:
    // The brain of the camera manager's Instance, or null when it has none.
    virtual engine::CameraBrain* GameplayCameraBrain() const = 0;

    // The gameplay brain through `rig`, a component implementing ICameraRig that the caller keeps.
    // While `rig` holds none (none was found yet, or it was destroyed) the loaded scenes are
    // searched again, so a rig that appears later is picked up. Null while there is no rig or brain.
    static engine::CameraBrain* GameplayBrain(engine::Engine& engine, engine::Ref<engine::Component>& rig);

protected:
    ~ICameraRig() = default;
};

}  // namespace Kest
