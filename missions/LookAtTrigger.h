#pragma once
// Turns its lookers toward whatever enters the volume with a listed tag, then fires its enter event;
// leaving fires the exit event only. The direction and the starting rotation are this relay's own,
// not the looker's.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

class LookAtTrigger : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    std::vector<engine::Ref<engine::GameObject>> Looker;  // turned toward the entering object, in order
    engine::SceneEvent OnTriggerEnterEvent;
    engine::SceneEvent OnTriggerExitEvent;

    // True when the collider's object carries `tag`.
    static bool CheckTags(const engine::Collider& other, const std::string& tag);
    // Sets the looker's rotation to the slerp from this relay's rotation toward the yaw-only look
    // rotation from this relay to the target, by frame time x 100 (so below 100 frames per second it
    // snaps in one call). Nothing happens without a target or a looker.
    void LookAt(engine::GameObject* target, engine::GameObject* looker);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<LookAtTrigger>& type);
};
