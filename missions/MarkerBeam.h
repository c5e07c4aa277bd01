#pragma once
// The beam of light over a guide marker, faded as the camera comes near it: from afar it stands at
// full strength, within FadeFar metres of the camera it thins, and within FadeNear it is gone, so a
// bird standing at its goal sees its ring on the ground, not a haze over the screen. Distance is
// from the camera to the nearest point of the beam. It writes the beam's "_Alpha" once the camera
// brain has placed the camera for the frame (a CameraFollower of the camera system).

#include "engine/camera/CameraFollower.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

class MarkerBeam : public engine::Component, public engine::CameraFollower {
public:
    engine::Ref<engine::LineRenderer> Beam;   // on this object when unset
    float FadeNear = 6.0f;                    // metres: the beam is gone this close to the camera
    float FadeFar = 20.0f;                    // metres: full strength from this far on
    engine::Ref<engine::Transform> _camera;   // the camera brain's object; found at start

    void AfterCameraUpdate() override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<MarkerBeam>& type);
};
