/*
 * Ties eight camera rig component types to the text names that scenes use for them.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/SplineTrack.h"
#include "engine/camera/TrackCart.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/registry/ComponentRegistry.h"

namespace engine {

void CameraComponents::Register(ComponentRegistry& registry)
{
    // Each string is independent of its class name: renaming a class leaves scenes working, while
    // changing a string breaks those that still use the old one.
    registry.Add<Camera>("Camera");
    registry.Add<CameraBrain>("CameraBrain");
    registry.Add<VirtualCamera>("VirtualCamera");
    registry.Add<FreeLookCamera>("FreeLookCamera");
    registry.Add<ImpulseSource>("ImpulseSource");
    registry.Add<ImpulseListener>("ImpulseListener");
    registry.Add<SplineTrack>("SplineTrack");
    registry.Add<TrackCart>("TrackCart");
}

}  // namespace engine
