/*
 * Mixes two shots field by field with one shared weight, so position, rotation, aim and field of
 * view progress together; 60 and 40 degrees at weight 0.25 give 55.
 */
#include "engine/camera/CameraState.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"

namespace engine {

CameraState CameraState::Blend(const CameraState& from, const CameraState& to, float weight)
{
    const float w = Mathf::Clamp01(weight);
    CameraState blended;
    blended.position = Vec3::Lerp(from.position, to.position, w);
    blended.rotation = Quat::Slerp(from.rotation, to.rotation, w);
    blended.aim = Quat::Slerp(from.aim, to.aim, w);
    blended.fieldOfView = Mathf::Lerp(from.fieldOfView, to.fieldOfView, w);
    return blended;
}

}  // namespace engine
