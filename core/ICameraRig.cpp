#include "core/ICameraRig.h"

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"

namespace Kest {

engine::CameraBrain* ICameraRig::GameplayBrain(engine::Engine& engine, engine::Ref<engine::Component>& rig)
{
    if (!rig) {
        // A walk of the loaded objects, made only while there is no rig; it allocates nothing.
        ICameraRig* found = engine.FindObjectOfType<ICameraRig>();
        rig = dynamic_cast<engine::Component*>(found);
    }
    const auto* link = dynamic_cast<const ICameraRig*>(rig.get());
    return link ? link->GameplayCameraBrain() : nullptr;
}

}  // namespace Kest
