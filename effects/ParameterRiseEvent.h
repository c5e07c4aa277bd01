#pragma once
// Turns an animator's float parameter into a scene event: OnRise is invoked in the frame the
// parameter goes above Threshold (once per crossing, not while it stays above). The gameplay scene
// bursts the radial blur with it when the bird's "FlyForward" reaches boost.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class ParameterRiseEvent : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;
    std::string Parameter = "FlyForward";
    float Threshold = 0.5f;
    engine::SceneEvent OnRise;

    void Update() override;

    static void describe(engine::TypeBuilder<ParameterRiseEvent>& type);

private:
    bool above_ = false;
};
