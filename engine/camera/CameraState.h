#pragma once
// Where a camera is and what it sees: the value a virtual camera produces each update and the
// camera brain blends and writes to the rendering camera. World space; fieldOfView is the
// vertical angle in degrees.
//
// `aim` is where the shot points before any easing of its own: a free-look camera that trails its
// target shows `rotation` but aims along the orbit's own view, which is what the player steers by.
// Shots that do not ease have aim == rotation.

#include "engine/math/MathTypes.h"
#include "engine/math/Quat.h"

namespace engine {

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation = Quat::identity;
    float fieldOfView = 60.0f;
    Quaternion aim = Quat::identity;

    // Position and field of view interpolated, rotation spherically; weight clamped to [0, 1]
    // (0 gives `from`, 1 gives `to`).
    static CameraState Blend(const CameraState& from, const CameraState& to, float weight);
};

}  // namespace engine
