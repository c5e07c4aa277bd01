#pragma once
// Turns a trigger volume's crossings into scene events. Every entry of TriggerTags that equals the
// tag of the crossing collider's object fires the action once, so a tag listed twice fires twice.
// Leaving the volume also hides the button of a ButtonEventsAssign on the same object.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "engine/scene/Component.h"

class ConditionalTriggerEvents;

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Kest {

class TriggerEvents : public engine::Component {
public:
    std::vector<std::string> TriggerTags;  // tags that count; empty by default
    engine::SceneEvent OnTriggerEnterEvent;
    engine::SceneEvent OnTriggerExitEvent;
    engine::Ref<ConditionalTriggerEvents> OnEnterConditionalEvents;  // attached enter holder; may be empty
    engine::Ref<ConditionalTriggerEvents> OnExitConditionalEvents;   // attached exit holder; may be empty

    // Attaching replaces the holder in that slot; removing empties it. A scene call whose argument
    // is not a holder is skipped (name "component": "ConditionalTriggerEvents" in the argument to
    // have the scene load check it).
    void AddOnEnterConditionalEvent(ConditionalTriggerEvents& holder);
    void AddOnExitConditionalEvent(ConditionalTriggerEvents& holder);
    void RemoveOnEnterConditionalEvent();
    void RemoveOnExitConditionalEvent();
    // True when the collider's object carries `tag`.
    static bool CheckTags(const engine::Collider& other, const std::string& tag);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<TriggerEvents>& type);

private:
    void Entered();
    void Left();
};

}  // namespace Kest
