/*
 * Reparents tagged objects as they enter and leave a trigger volume, firing a scene event after
 * each change.
 */
#include "missions/MakeChildEvent.h"

#include "engine/physics/Collider.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/Transform.h"

bool MakeChildEvent::CheckTags(const engine::Collider& other, const std::string& tag)
{
    return other.gameObject().CompareTag(tag);
}

void MakeChildEvent::OnTriggerEnter(engine::Collider& other)
{
    for (const std::string& tag : TriggerTags) {
        if (!CheckTags(other, tag))
            continue;
        // Reparenting comes before the event, so its calls already see the object under its new
        // parent.
        other.transform().SetParent(&transform(), true);
        OnTriggerEnterEvent.Invoke();
    }
}

void MakeChildEvent::OnTriggerExit(engine::Collider& other)
{
    for (const std::string& tag : TriggerTags) {
        if (!CheckTags(other, tag))
            continue;
        // The parent held before entry is not recorded, so an object that was nested elsewhere
        // does not return there.
        other.transform().SetParent(nullptr, true);
        OnTriggerExitEvent.Invoke();
    }
}

void MakeChildEvent::describe(engine::TypeBuilder<MakeChildEvent>& type)
{
    type.field("TriggerTags", &MakeChildEvent::TriggerTags)
        .field("OnTriggerEnterEvent", &MakeChildEvent::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &MakeChildEvent::OnTriggerExitEvent);
}
