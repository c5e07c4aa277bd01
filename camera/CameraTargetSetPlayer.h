#pragma once
// Makes the virtual camera on its object follow and look at the bird's visual model as soon as a
// game manager exists. The visual model is the first Animator below the game manager's Player
// object (the bird controller's model), found through engine types only.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class CameraTargetSetPlayer : public engine::Component {
public:
    bool SetFollow = true;
    bool SetLookAt = true;

    void OnEnable() override;

    static void describe(engine::TypeBuilder<CameraTargetSetPlayer>& type);

private:
    engine::Routine AssignWhenReady();
    engine::Transform* BirdModel();
};

}  // namespace Kest
