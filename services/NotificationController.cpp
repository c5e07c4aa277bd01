/*
 * Keeps the first controller's object across scenes in Awake, then copies the reminder template
 * and resets the notifier in Start. The two steps after waking are independent: a missing template
 * is only logged, and the notifier is still initialised.
 */
#include "services/NotificationController.h"

#include "engine/core/Engine.h"
#include "engine/notify/Notifier.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"

void NotificationController::Awake()
{
    // A later controller stays with its scene, but its Start still runs and makes another copy.
    if (s_Instance)
        return;
    s_Instance = engine::Ref<NotificationController>(this);
    engine().DontDestroyOnLoad(gameObject());  // focus changes reach the reminder in every scene
}

void NotificationController::Start()
{
    if (engine::GameObject* original = NotificationsTemplate.get())
        engine().Instantiate(*original, &transform());
    else
        engine().debug.LogWarning(gameObject().path() + ": NotificationController has no NotificationsTemplate");
    if (engine::Notifier* notifier = engine().GetSystem<engine::Notifier>())
        notifier->Initialize(true, engine().debug);
}

void NotificationController::describe(engine::TypeBuilder<NotificationController>& type)
{
    type.field("NotificationsTemplate", &NotificationController::NotificationsTemplate)
        .field("DelayInRequest", &NotificationController::DelayInRequest);
}
