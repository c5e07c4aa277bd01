#pragma once
// Carries what enters the volume: an entering object with a listed tag becomes a child of this
// relay's object (world placement kept), so it moves with the volume; leaving puts it back at the
// scene root, again keeping its world placement.

#include <string>
#include <vector>

#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

class MakeChildEvent : public engine::Component {
public:
    std::vector<std::string> TriggerTags{"Player"};
    engine::SceneEvent OnTriggerEnterEvent;
    engine::SceneEvent OnTriggerExitEvent;

    // True when the collider's object carries `tag`.
    static bool CheckTags(const engine::Collider& other, const std::string& tag);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<MakeChildEvent>& type);
};
