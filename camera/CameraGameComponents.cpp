/*
 * Hands the camera component classes to the caller's registry, pairing a C++ type with a text name
 * in each call, and keeps no state of its own.
 */
#include "camera/CameraGameComponents.h"

#include "camera/CameraFocus.h"
#include "camera/CameraManager.h"
#include "camera/CameraTargetSetPlayer.h"
#include "camera/CameraUpdateChanger.h"
#include "camera/Flythrough.h"
#include "camera/LookatCamera.h"
#include "camera/StrikeCamera.h"
#include "engine/registry/ComponentRegistry.h"

namespace Kest {

void CameraGameComponents::Register(engine::ComponentRegistry& registry)
{
    registry.Add<CameraFocus>("Kest::CameraFocus");
    registry.Add<CameraManager>("Kest::CameraManager");
    registry.Add<CameraTargetSetPlayer>("Kest::CameraTargetSetPlayer");
    registry.Add<CameraUpdateChanger>("Kest::CameraUpdateChanger");
    // From here the names carry no Kest:: prefix; they are plain literals, so renaming or moving a
    // class leaves its scene name unchanged.
    registry.Add<LookatCamera>("LookatCamera");
    registry.Add<Flythrough>("Flythrough");
    registry.Add<StrikeCamera>("StrikeCamera");
}

}  // namespace Kest
