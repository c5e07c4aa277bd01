#include "camera/CameraGameComponents.h"

#include "camera/CameraManager.h"
#include "camera/Flythrough.h"
#include "camera/LookatCamera.h"
#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CameraGameComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<CameraManager>("Kest::CameraManager");
    registry.Add<LookatCamera>("LookatCamera");
    registry.Add<Flythrough>("Flythrough");
}

}  // namespace Kest
