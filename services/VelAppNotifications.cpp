/*
 * Turns focus changes into notifier calls: gaining focus resets the notifier, losing it schedules
 * one reminder from the texts taken in Awake. The notifier is looked up on each change, so a
 * missing service costs only a warning.
 */
#include "services/VelAppNotifications.h"

#include "core/AddIds.h"
#include "engine/core/Engine.h"
#include "engine/notify/Notifier.h"
#include "engine/registry/TypeBuilder.h"

void VelAppNotifications::Awake()
{
    // The vector holds its own copy, so later changes to the configured list do not reach this
    // component.
    messeges.Notifications = AddIds::Notifications;
}

void VelAppNotifications::OnApplicationFocus(bool focus)
{
    engine::Notifier* notifier = engine().GetSystem<engine::Notifier>();
    if (!notifier) {
        engine().debug.LogWarning(gameObject().path() + ": no notification service; reminders are off");
        return;
    }
    if (focus)
        notifier->Initialize(true, engine().debug);
    else
        ScheduleReminder(*notifier);
}

void VelAppNotifications::ScheduleReminder(engine::Notifier& notifier)
{
    const auto& texts = messeges.Notifications;
    // With no texts there is no valid index to pick; messege and index keep their last values.
    if (texts.empty())
        return;
    index = engine().random.Range(0, static_cast<int>(texts.size()));
    messege = texts[static_cast<std::size_t>(index)];
    engine::Notification reminder;
    reminder.title = AddIds::AppName;
    reminder.text = messege;
    reminder.delaySeconds = kReminderDelaySeconds;
    notifier.Schedule(reminder, engine().debug);
}

void VelAppNotifications::describe(engine::TypeBuilder<VelAppNotifications>& type)
{
    type.field("messege", &VelAppNotifications::messege).field("index", &VelAppNotifications::index);
}
