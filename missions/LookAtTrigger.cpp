/*
 * Reacts to tagged objects crossing a trigger volume by rotating a list of objects and firing
 * scene events. Entry runs CheckTags, then LookAt for each looker, then the event; the rotation is
 * applied once per entry and is not followed up afterwards.
 */
#include "missions/LookAtTrigger.h"

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/registry/TypeBuilder.h"

bool LookAtTrigger::CheckTags(const engine::Collider& other, const std::string& tag)
{
    return other.gameObject().CompareTag(tag);
}

void LookAtTrigger::LookAt(engine::GameObject* target, engine::GameObject* looker)
{
    if (!target || !looker)
        return;
    const engine::Vector3 direction = target->transform().position() - transform().position();
    engine::Quaternion yaw = engine::Quat::LookRotation(direction);
    // Keeping only y and w removes pitch and roll but shortens the quaternion, hence the
    // normalising: (0.5, 0.5, 0.5, 0.5) becomes (0, 0.707, 0, 0.707), a 90 degree yaw.
    yaw.x = 0.0f;
    yaw.z = 0.0f;
    yaw = engine::Quat::Normalize(yaw);
    const float t = engine().time.deltaTime * 100.0f;  // Slerp clamps it to 1
    looker->transform().setRotation(engine::Quat::Slerp(transform().rotation(), yaw, t));
}

void LookAtTrigger::OnTriggerEnter(engine::Collider& other)
{
    for (const std::string& tag : TriggerTags) {
        if (!CheckTags(other, tag))
            continue;
        for (const engine::Ref<engine::GameObject>& looker : Looker)
            LookAt(&other.gameObject(), looker.get());
        // The loop goes on after a match, so a tag listed twice turns the lookers and fires twice.
        OnTriggerEnterEvent.Invoke();
    }
}

void LookAtTrigger::OnTriggerExit(engine::Collider& other)
{
    for (const std::string& tag : TriggerTags) {
        if (CheckTags(other, tag))
            OnTriggerExitEvent.Invoke();
    }
}

void LookAtTrigger::describe(engine::TypeBuilder<LookAtTrigger>& type)
{
    type.field("TriggerTags", &LookAtTrigger::TriggerTags)
        .field("Looker", &LookAtTrigger::Looker)
        .field("OnTriggerEnterEvent", &LookAtTrigger::OnTriggerEnterEvent)
        .field("OnTriggerExitEvent", &LookAtTrigger::OnTriggerExitEvent);
}
