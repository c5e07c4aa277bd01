#pragma once
// Starts one cutscene from a scene event: binds the cutscene's "Player" output to the bird's model
// animator and its "Camera" output to the camera manager's brain (when SetPlayer), then hands the
// director to the TimelineManager.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/timeline/PlayableDirector.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TimelineController : public engine::Component {
public:
    static constexpr const char* kPlayerStream = "Player";
    static constexpr const char* kCameraStream = "Camera";

    bool SetPlayer = true;  // bind "Player" and "Camera" before playing
    engine::Ref<engine::PlayableDirector> playableDirector;  // the cutscene's director; configured

    void Play();
    // Rebinds every output named exactly "Player" (the player's model animator) or "Camera" (the
    // camera brain); other outputs keep their authored bindings, and a name the asset lacks binds
    // nothing.
    void PlayerSet();

    static void describe(engine::TypeBuilder<TimelineController>& type);
};

}  // namespace Kest
